#pragma once
// Registers the model views' components for scenes and templates: the orbit cameras, the model preview
// manager, the portrait and the rotation follower.
namespace Engine::Reflect {
class Registry;
}

namespace Game::Views {

// Safe to call more than once.
void RegisterTypes(Engine::Reflect::Registry& registry);

} // namespace Game::Views
