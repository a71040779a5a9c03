#pragma once
// The game's top-level state machine over Loading, Main and GamePlay.
#include "foundation/core/StateMachine.h"
#include "game/flow/states/GameStateLogic.h"

namespace Game::Logic {

class GameStateLoading;
class GameStateMain;
class GameStateGamePlay;

class GameLogic : public Corvane::Utils::StateMachineSceneBehaviourSingleton<GameLogic, GameState, GameStateLogic>
{
public:
    std::string TypeName() const override { return "GameLogic"; }
    GameState GetDefaultState() override { return GameState::Loading; }
    void OnSetupStates() override;

    // Ends the current visit, then switches as the base does.
    void SwitchToState(GameState newState) override;
    // Switches, then hands the record to the new logic when it takes records.
    void SwitchToState(GameState newState, GameStateParameterPtr parameters);
    // Shows "LoaderScreen" (closing the previous screen), then switches.
    void SwitchToStateWithLoader(GameState newState, GameStateParameterPtr parameters);
    // Closes all popups, pauses the task triggers, clears every task and switches to Loading.
    void RestartApp();

    // The current logic when it is of the named state, else none (also without a GameLogic).
    static GameStateLoading* GetGameStateLoading();
    static GameStateMain* GetGameStateMain();
    static GameStateGamePlay* GetGameStateGamePlay();
};

} // namespace Game::Logic
