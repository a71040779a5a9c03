#pragma once
// Registers the main screen's components for templates.
namespace Engine::Reflect {
class Registry;
} // namespace Engine::Reflect

namespace Game::UI {
void RegisterMainScreenTypes(Engine::Reflect::Registry& r);
} // namespace Game::UI
