#pragma once
// Fonts per language: a font id maps to one font per language. Labels learn the id of their
// authored font from the default list and ask for that id's font in the current language.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "presentation/localization/Language.h"

namespace Engine::UI {
class Font;
}

namespace Corvane::Localization {

class FontsManager
{
public:
    struct FontDefinition
    {
        std::string Id;
        std::shared_ptr<Engine::UI::Font> Font;
    };

    class LangDefinition
    {
    public:
        Language Lang = Language::en;
        std::vector<FontDefinition> Fonts;

        // The font of the first definition with that id; none, or an error when strict.
        // Throws std::invalid_argument for a missing id, std::runtime_error when strict and absent.
        std::shared_ptr<Engine::UI::Font> GetFont(const std::optional<std::string>& id, bool strict) const;
        // The id of the first definition whose font has the same name. Throws std::invalid_argument
        // for a missing font and std::runtime_error when no definition matches.
        std::string GetFontId(const std::shared_ptr<Engine::UI::Font>& font) const;
        void AddFont(std::shared_ptr<Engine::UI::Font> font, const std::string& id);
        void AddOrReplaceFont(const std::string& id, std::shared_ptr<Engine::UI::Font> font);
        // Whether a definition holds that very font object.
        bool ContainsFont(const std::shared_ptr<Engine::UI::Font>& font) const;
    };

    LangDefinition DefaultLang;
    std::vector<LangDefinition> Languages;

    // The language's own entry when Languages has one, else the default entry; strict either way.
    std::shared_ptr<Engine::UI::Font> GetFont(Language lang, const std::optional<std::string>& fontId) const;
};

} // namespace Corvane::Localization
