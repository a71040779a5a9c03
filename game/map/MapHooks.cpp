/*
 * Supplies the running game's versions of the map's hooks. Current builds them on first use and
 * hands out one shared, changeable set, whose functions look up the screen or Main state when
 * called and not when created.
 */
#include "game/map/MapHooks.h"

#include "engine/log/Debug.h"
#include "game/contracts/GameFlow.h"
#include "game/contracts/GamePopups.h"
#include "game/map/ModelPlacing.h"
#include "presentation/ui/UIManager.h"

namespace Game::Map {

namespace {
MapHooks Defaults()
{
    MapHooks h;
    h.mainScreen = []() -> IMapMainScreen* {
        auto* ui = Corvane::UI::UIManager::Instance();
        if (!ui)
            return nullptr;
        // Gives null as well when the active screen is not a map main screen.
        return dynamic_cast<IMapMainScreen*>(ui->GetActiveScreen("MainScreen"));
    };
    h.showMessage = [](const std::string& title, const std::string& message) {
        Game::UI::GamePopups::Message(title, message, nullptr);
    };
    h.onFreeSpotTap = [](const std::shared_ptr<PlayerData::Spot>& spot) {
        ModelPlacing::Instance().OnFreeSpotTap(spot);
    };
    h.playStoryLevel = [](const std::shared_ptr<PlayerData::Stage>& stage) {
        if (auto* main = Logic::GameFlow::Main())
            main->PlayStoryLevel(stage);
    };
    h.previewModel = [](const std::string& id, const std::string& popup, const std::vector<std::string>& list) {
        ModelPlacing::Instance().PreviewModel(id, popup, list);
    };
    return h;
}
} // namespace

MapHooks& MapHooks::Current()
{
    static MapHooks hooks = Defaults();
    return hooks;
}

void MapHooks::Reset()
{
    // Assigns into the existing object, so references taken from Current earlier stay valid and
    // see the defaults.
    Current() = Defaults();
}

} // namespace Game::Map
