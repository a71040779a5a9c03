#pragma once
// Registers the construction game's components with the type registry, so that its templates can be
// read from data.
namespace Engine::Reflect {
class Registry;
}

namespace Game::Logic::Gameplay::Constructor {

void RegisterTypes(Engine::Reflect::Registry& registry);

} // namespace Game::Logic::Gameplay::Constructor
