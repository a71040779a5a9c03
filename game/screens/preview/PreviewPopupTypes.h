#pragma once
// Registers the model preview popups for their template files.
namespace Engine::Reflect {
class Registry;
}

namespace Game::UI {

void RegisterPreviewPopupTypes(Engine::Reflect::Registry& registry);

} // namespace Game::UI
