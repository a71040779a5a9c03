/*
 * Defines the shared slots through which tasks reach the game's objects, and the two defaults that
 * go straight to the UI. The object slots start null, so a caller has to test them first, while
 * the two function slots hold a default from the start. Clear puts both kinds back to exactly that
 * starting state.
 */
#include "game/contracts/GameServices.h"

#include "presentation/ui/UIManager.h"
#include "presentation/ui/UIScreen.h"
#include "presentation/widgets/AtlasUtils.h"

namespace Game::Tasks {

const char* GameStateName(GameState state)
{
    switch (state) {
    case GameState::Loading:
        return "Loading";
    case GameState::Main:
        return "Main";
    case GameState::GamePlay:
        return "GamePlay";
    }
    // Reached only by a value outside the enum, such as 3 cast to GameState.
    return "";
}

IMainScreen* AsMainScreen(Corvane::UI::UIScreen* screen)
{
    return dynamic_cast<IMainScreen*>(screen);
}

std::shared_ptr<IGameLogic> GameServices::gameLogic;
std::shared_ptr<ICheatTool> GameServices::cheatTool;
std::shared_ptr<INotificationsManager> GameServices::notifications;

namespace {
void ShowRatePopupByName(const std::string&)
{
    // Without a UI manager the request is dropped. The prompt id is ignored, so each id opens the
    // same popup.
    if (auto* ui = Corvane::UI::UIManager::Instance()) {
        ui->ShowPopup("InternalRateAskPopup", std::make_shared<Corvane::UI::UIPopupParameters>(),
                      Corvane::UI::UIPopupShowMode::WaitForPreviousToClose);
    }
}
std::shared_ptr<Engine::Sprite> SpriteFromAtlas(const std::string& atlasPath, const std::string& name)
{
    return Game::UI::AtlasUtils::GetSprite(atlasPath, name);
}
} // namespace

std::function<void(const std::string&)> GameServices::showInternalRatePopup = ShowRatePopupByName;
std::function<std::shared_ptr<Engine::Sprite>(const std::string&, const std::string&)> GameServices::getAtlasSprite =
    SpriteFromAtlas;

void GameServices::Clear()
{
    gameLogic.reset();
    cheatTool.reset();
    notifications.reset();
    showInternalRatePopup = ShowRatePopupByName;
    getAtlasSprite = SpriteFromAtlas;
}

} // namespace Game::Tasks
