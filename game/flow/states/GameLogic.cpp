/*
 * Moves the game between its three states and gives the rest of the program typed access to the
 * current one. A switch closes the old logic's visit, lets the base change the state, then marks
 * the new logic active; a record, if there is one, follows after that. GameStateGamePlay compares
 * visit numbers to drop late callbacks, so a switch must pass through here.
 */
#include "game/flow/states/GameLogic.h"

#include "game/flow/states/GameStateGamePlay.h"
#include "game/flow/states/GameStateLoading.h"
#include "game/flow/states/GameStateMain.h"
#include "presentation/ui/UIManager.h"
#include "tasks/engine/runtime/TaskManager.h"
#include "tasks/engine/triggers/TaskTriggersService.h"

namespace Game::Logic {

namespace {
// The cast turns the logic of another state into null, so asking for GameStateMain during Loading
// gives none.
template <typename T> T* Current()
{
    if (!GameLogic::IsAvailable())
        return nullptr;
    GameLogic* logic = GameLogic::Instance();
    return logic ? dynamic_cast<T*>(logic->StateLogic()) : nullptr;
}
} // namespace

void GameLogic::OnSetupStates()
{
    AddState<GameStateLoading>(GameState::Loading);
    AddState<GameStateMain>(GameState::Main);
    AddState<GameStateGamePlay>(GameState::GamePlay);
    // The features reach the current state through the contract.
    GameFlow::Install({[]() -> ILoadingState* { return GetGameStateLoading(); },
                       []() -> IMainState* { return GetGameStateMain(); },
                       []() -> IGamePlayState* { return GetGameStateGamePlay(); }});
}

void GameLogic::SwitchToState(GameState newState)
{
    // The visit ends before the base switches, so whatever runs during the switch already finds
    // the old number outdated.
    if (GameStateLogic* current = StateLogic()) {
        ++current->visit;
        current->active = false;
    }
    StateMachineSceneBehaviourSingleton::SwitchToState(newState);
    if (GameStateLogic* next = StateLogic(); next && State() == newState)
        next->active = true;
    Engine::Debug::LogFormat("Game state {0}", EnumName(newState));
}

void GameLogic::SwitchToState(GameState newState, GameStateParameterPtr parameters)
{
    SwitchToState(newState);
    // The record has to follow the switch, because GameStateGamePlay clears its stored one in
    // OnEnterState. A logic without this interface never sees it.
    if (auto* parametrizable = dynamic_cast<IGameStateParametrizable*>(StateLogic()))
        parametrizable->SetGameStateParameters(std::move(parameters));
}

void GameLogic::SwitchToStateWithLoader(GameState newState, GameStateParameterPtr parameters)
{
    if (auto* ui = Corvane::UI::UIManager::Instance())
        ui->ShowScreen("LoaderScreen", Corvane::UI::UIScreenShowMode::ClosePrevious);
    SwitchToState(newState, std::move(parameters));
}

void GameLogic::RestartApp()
{
    Engine::Debug::Log("Restarting the game");
    if (auto* ui = Corvane::UI::UIManager::Instance())
        ui->CloseAllPopups();
    // The triggers stay paused until GameStateLoading completes its task graph and resumes them.
    Corvane::TaskTriggers::TaskTriggersService::Instance().Pause();
    if (Corvane::Tasks::TaskManager::IsAvailable())
        if (auto* tasks = Corvane::Tasks::TaskManager::Instance())
            tasks->ClearAllTasks();
    SwitchToState(GameState::Loading);
}

GameStateLoading* GameLogic::GetGameStateLoading()
{
    return Current<GameStateLoading>();
}
GameStateMain* GameLogic::GetGameStateMain()
{
    return Current<GameStateMain>();
}
GameStateGamePlay* GameLogic::GetGameStateGamePlay()
{
    return Current<GameStateGamePlay>();
}

} // namespace Game::Logic
