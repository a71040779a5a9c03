#pragma once
// The fonts configuration the labels use, taken at start when fonts per language are enabled.
// Without one, labels keep their authored fonts.
#include <memory>
#include <optional>
#include <string>

#include "presentation/widgets/FontsManager.h"

namespace Corvane::Localization {

class LocalizationFonts
{
public:
    // None switches fonts per language off. Dropped when the world is reset.
    static void SetConfiguration(std::shared_ptr<FontsManager> configuration);
    static const std::shared_ptr<FontsManager>& Configuration();
    static bool DynamicFontsEnabled() { return Configuration() != nullptr; }
    // The font of that id in the current language; none without a configuration. Throws as
    // FontsManager::GetFont does.
    static std::shared_ptr<Engine::UI::Font> GetFont(const std::optional<std::string>& id);
    // The id of an authored font in the default list; none without a configuration. Throws as
    // LangDefinition::GetFontId does.
    static std::optional<std::string> GetDefaultFontId(const std::shared_ptr<Engine::UI::Font>& font);
};

} // namespace Corvane::Localization
