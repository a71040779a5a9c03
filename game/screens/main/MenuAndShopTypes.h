#pragma once
// Registers the side menu, the language list, the shop tab and the capsule slot item for their templates.
namespace Engine::Reflect {
class Registry;
}

namespace Game::UI {

void RegisterMenuAndShopTypes(Engine::Reflect::Registry& registry);

} // namespace Game::UI
