/*
 * Connects the map to the running game through a table of replaceable functions. Defaults builds
 * the table from the UI manager, the message popup, ModelPlacing and the Main state, and callers
 * reach the one shared copy through Current. The hooks look their targets up when they are called,
 * so the table can be built before those exist.
 */
#include "game/flow/map/MapHooks.h"

#include "engine/audio/AudioClip.h"
#include "engine/log/Debug.h"
#include "foundation/core/AssetsManager.h"
#include "game/flow/map/ModelPlacing.h"
#include "game/flow/states/GameLogic.h"
#include "game/flow/states/GameStateMain.h"
#include "game/screens/popups/MessagePopup.h"
#include "presentation/sound/SoundManager.h"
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
        // A screen that does not implement IMapMainScreen gives null, just like a missing one, so
        // callers need one check.
        return dynamic_cast<IMapMainScreen*>(ui->GetActiveScreen("MainScreen"));
    };
    h.showMessage = [](const std::string& title, const std::string& message) {
        Game::UI::MessagePopup::Show(title, message, nullptr);
    };
    h.onFreeSpotTap = [](const std::shared_ptr<PlayerData::Spot>& spot) {
        ModelPlacing::Instance().OnFreeSpotTap(spot);
    };
    h.playStoryLevel = [](const std::shared_ptr<PlayerData::Stage>& stage) {
        // Outside the Main state the request is dropped.
        if (auto* main = Logic::GameLogic::GetGameStateMain())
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
    // Assigning into the same object keeps references from Current valid.
    Current() = Defaults();
}

void PlayMapSound(const std::string& name)
{
    auto clip = Corvane::Utils::Assets::AssetsManager::Load<Engine::AudioClip>("AudioClips/Fx/" + name);
    auto* sound = Corvane::Sound::SoundManager::Instance();
    if (!clip || !sound)
        return;
    sound->PlayUISound(clip, 1.0f);
}

} // namespace Game::Map
