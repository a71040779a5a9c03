#pragma once
// Registers the shared widgets' components and records for templates.
namespace Engine::Reflect {
class Registry;
} // namespace Engine::Reflect

namespace Game::UI {
void RegisterWidgetTypes(Engine::Reflect::Registry& r);
} // namespace Game::UI
