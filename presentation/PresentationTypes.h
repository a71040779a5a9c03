#pragma once
// Registers the presentation components that templates and scenes use ("Corvane.UI.UIPopup",
// "Corvane.Localization.StyledTextComponentLocalization", ...) with their members. Needs the engine
// types first (Engine::RegisterTypes); safe to call again.
namespace Engine::Reflect {
class Registry;
}

namespace Corvane {

void RegisterPresentationTypes(Engine::Reflect::Registry& registry);

} // namespace Corvane
