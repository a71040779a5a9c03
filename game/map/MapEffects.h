#pragma once
// Map effects: templates under "Particles/Map/" put under an object at their own offset.
#include <string>

namespace Engine {
class SceneObject;
}

namespace Game::Map {

// The effect's copy, or none (logged once per name) when the template is missing.
Engine::SceneObject* SpawnMapEffect(const std::string& name, Engine::SceneObject& parent);

} // namespace Game::Map
