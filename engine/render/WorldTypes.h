#pragma once
// Registers the world layer's components (cameras, renderers, colliders, bodies, animators, particle
// systems) by their engine names ("Engine.Camera", ...) with their main properties. Needs the engine
// types (Engine::RegisterTypes) first; safe to call more than once. Also registers the loaders of
// textures, sprites, materials and animator controllers with Resources.
namespace Engine {

namespace Reflect {
class Registry;
}

void RegisterWorldTypes(Reflect::Registry& registry);

} // namespace Engine
