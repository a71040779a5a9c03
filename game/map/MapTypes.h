#pragma once
// Registers the island map's components with the type registry, so that the "Map" scene and the map
// templates can be read from data.
namespace Engine::Reflect {
class Registry;
}

namespace Game::Map {

// Safe to call more than once.
void RegisterTypes(Engine::Reflect::Registry& registry);

} // namespace Game::Map
