#pragma once
// Registers the interface components ("Engine.UI.Image", "Engine.UI.RectTransform", ...) with the
// members that templates set, and their enumerations. Needs the engine types first; safe to call again.
namespace Engine::Reflect {
class Registry;
}

namespace Engine::UI {

void RegisterTypes(Reflect::Registry& registry);

} // namespace Engine::UI
