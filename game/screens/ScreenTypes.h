#pragma once
// Registers the game's screen and popup components for their template files ("Game.UI.MessagePopup",
// ...), after the presentation types they build on. Needs the engine types first; safe to call again.
namespace Engine::Reflect {
class Registry;
}

namespace Game::UI {

void RegisterTypes(Engine::Reflect::Registry& registry);

} // namespace Game::UI
