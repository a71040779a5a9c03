#pragma once
// The game's own classes behind the library's interfaces: the state machine, its states, the map scroll
// and the running constructor; and the installation of the game's trigger classes.
#include <memory>

#include "game/contracts/GameServices.h"

namespace Game::Tasks {

// The game state machine, its Main and GamePlay state logics, as the subtasks and locks see them.
std::shared_ptr<IGameLogic> MakeGameLogicAdapter();

// Installs the game's objects in GameServices (the state machine adapter) and the triggers file reader for
// the game's lock elements (the trigger manager itself is in the main scene's data). Safe to call again.
void InstallGameBindings();

} // namespace Game::Tasks
