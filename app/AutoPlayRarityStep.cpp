// The random win popup of an exceptional model: a random-mode challenge of such a model asked of the server
// (its test-mode cheat, as the map's debug tools ask it), played to a win, its popup pictured with the rarity's
// gradient and glow.
#include "app/AutoPlaySession.h"
#include "app/AutoPlayWaits.h"

#include <chrono>
#include <string>

#include "devserver/core/Content.h"
#include "devserver/core/Server.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"
#include "game/constructor/GameVoxelConstructor.h"
#include "game/constructor/ui/WinRandomPopup.h"
#include "game/flow/states/GameLogic.h"
#include "game/flow/states/GameStateGamePlay.h"
#include "game/flow/states/GameStateMain.h"
#include "game/screens/main/MainScreen.h"
#include "player/model/Player.h"
#include "player/model/PlayerInventory.h"
#include "presentation/ui/UIManager.h"
#include "presentation/ui/UIPopup.h"

namespace Game::Program {

namespace {

using Corvane::UI::UIManager;
using Corvane::UI::UIPopup;

// As fast as the other wins of the session.
constexpr float WinTimeScale = 4.0f;

UIPopup* AnyOpenPopup()
{
    if (UIManager::IsReady())
        for (UIPopup* popup : UIManager::Instance()->ActivePopups())
            if (popup->State() == Corvane::UI::UIState::Open)
                return popup;
    return nullptr;
}

UI::WinRandomPopup* OpenWinRandomPopup()
{
    return dynamic_cast<UI::WinRandomPopup*>(AnyOpenPopup());
}

Logic::GameState State()
{
    auto* logic = Logic::GameLogic::IsReady() ? Logic::GameLogic::Instance() : nullptr;
    return logic ? logic->State() : Logic::GameState::Loading;
}

UI::MainScreen* MainScreen()
{
    auto* ui = UIManager::IsReady() ? UIManager::Instance() : nullptr;
    return ui ? ui->GetActiveScreen<UI::MainScreen>(UI::MainScreen::SCREEN_NAME) : nullptr;
}

// The map in front of the player, the dialogues and messages the triggers open read and closed.
bool OnMapClosingPopups()
{
    if (State() != Logic::GameState::Main)
        return false;
    if (auto* popup = AnyOpenPopup()) {
        Engine::Debug::Log("Autoplay: closing " + popup->TypeName());
        popup->OnOkButtonClicked();
        return false;
    }
    auto* main = Logic::GameLogic::GetGameStateMain();
    auto* screen = MainScreen();
    return main && screen && !main->ChallengeStarting() && main->PostChallengeActionsFinished() &&
           !screen->InventoryOrChestScreensOpen();
}

// The server's exceptional model that its random pool offers (its own rules), else any exceptional model.
std::string ExceptionalModel(const Devserver::Content& content)
{
    std::string any;
    for (const auto& [id, model] : content.blueprints) {
        if (model.rarity != "EXCEPTIONAL")
            continue;
        if (content.FindChallenge(id))
            return id;
        if (any.empty())
            any = id;
    }
    return any;
}

int Quantity(const std::string& modelId)
{
    auto inventory = PlayerData::Player::Instance().Inventory();
    if (!inventory)
        return 0;
    for (const auto& item : inventory->Items())
        if (item->ModelId() == modelId)
            return item->Quantity();
    return 0;
}

} // namespace

Engine::Routine AutoPlaySession::RandomWonExceptional()
{
    if (!context.server) {
        NotAvailable("the game plays against another server");
        co_return;
    }
    const std::string model = ExceptionalModel(context.server->GetContent());
    if (model.empty()) {
        NotAvailable("the server has no exceptional model");
        co_return;
    }
    AUTO_WAIT(OnMapClosingPopups(), 30, "the map");
    const int before = Quantity(model);
    Engine::Debug::Log("Autoplay: a random-mode challenge of the exceptional model " + model);
    MainScreen()->onCustomChallengeButtonClick(model);
    AUTO_RUN(WaitForPlay("the challenge of " + model));
    Engine::Time::SetTimeScale(WinTimeScale);
    AUTO_RUN(RunSubTask("Game.Tasks.Auto.AutoWinChallengeSubTask", {{"delay", 0.2f}}));
    AUTO_WAIT(OpenWinRandomPopup(), 60, "the random win popup of " + model);
    Engine::Time::SetTimeScale(1.0f);
    // Its opening animation over, the rarity's gradient and glow shown.
    AUTO_PAUSE(0.8);
    auto* popup = OpenWinRandomPopup();
    if (!popup || !popup->exceptionalGlow || !popup->exceptionalGlow->activeInHierarchy())
        Fail("the win popup of " + model + " shows no exceptional glow");
    Shot("random-win-exceptional");
    AUTO_RUN(RunSubTask("Game.Tasks.Auto.AutoClosePopupSubTask", {{"delay", 0.2f}}));
    AUTO_RUN(BackToMap());
    if (Quantity(model) != before + 1)
        Fail("the won " + model + " is not in the inventory");
}

} // namespace Game::Program
