#pragma once
// Registers the types the game's scenes and manager templates name: the state machine, the first
// scene's component and the managers (those their own modules have not registered yet).
namespace Engine::Reflect {
class Registry;
}

namespace Game::Logic {

// Safe to call more than once.
void RegisterTypes(Engine::Reflect::Registry& registry);

} // namespace Game::Logic
