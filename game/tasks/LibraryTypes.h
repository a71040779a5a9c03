#pragma once
// Registers the task library: the stock and game subtasks, the game's lock elements and checkers'
// types, the trigger classes and the components tasks may add by name.
namespace Engine::Reflect {
class Registry;
}

namespace Game::Tasks {

// Also registers the task engine's own types. Safe to call more than once.
void RegisterTypes(Engine::Reflect::Registry& registry);

} // namespace Game::Tasks
