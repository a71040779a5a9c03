/*
 * Resolves font ids to fonts and authored fonts back to ids by linear search through per-language
 * lists, where the first match wins. A label's id comes from GetFontId on the default list, and
 * FontsManager::GetFont then turns it into the font of the wanted language.
 */
#include "presentation/widgets/FontsManager.h"

#include <stdexcept>

#include "engine/ui/Font.h"

namespace Corvane::Localization {

std::shared_ptr<Engine::UI::Font> FontsManager::LangDefinition::GetFont(const std::optional<std::string>& id,
                                                                        bool strict) const
{
    if (!id)
        throw std::invalid_argument("Value cannot be null. Parameter name: id");
    // A definition that matches but holds no font returns null even when strict; strict covers
    // only an absent id.
    for (const FontDefinition& d : Fonts)
        if (d.Id == *id)
            return d.Font;
    if (strict)
        throw std::runtime_error("Doesn't exist a configuration for id \"" + *id + "\"!");
    return nullptr;
}

std::string FontsManager::LangDefinition::GetFontId(const std::shared_ptr<Engine::UI::Font>& font) const
{
    if (!font)
        throw std::invalid_argument("Value cannot be null. Parameter name: font");
    // Compares names, so another font object with the same name matches, whereas ContainsFont
    // needs the same object.
    for (const FontDefinition& d : Fonts)
        if (d.Font && d.Font->name() == font->name())
            return d.Id;
    if (Fonts.empty())
        throw std::runtime_error("Fonts configurations not loaded yet!");
    throw std::runtime_error("Doesn't exist a configuration for font \"" + font->name() + "\"!");
}

void FontsManager::LangDefinition::AddFont(std::shared_ptr<Engine::UI::Font> font, const std::string& id)
{
    // Duplicates are not checked: a second definition with an id already listed stays hidden from
    // GetFont behind the first.
    Fonts.push_back(FontDefinition{id, std::move(font)});
}

void FontsManager::LangDefinition::AddOrReplaceFont(const std::string& id, std::shared_ptr<Engine::UI::Font> font)
{
    for (FontDefinition& d : Fonts)
        if (d.Id == id) {
            // Replaced in place, so the definition keeps its position in the search order.
            d.Font = std::move(font);
            return;
        }
    AddFont(std::move(font), id);
}

bool FontsManager::LangDefinition::ContainsFont(const std::shared_ptr<Engine::UI::Font>& font) const
{
    for (const FontDefinition& d : Fonts)
        if (d.Font == font)
            return true;
    return false;
}

std::shared_ptr<Engine::UI::Font> FontsManager::GetFont(Language lang, const std::optional<std::string>& fontId) const
{
    // The choice is made by language alone: if the matching entry lacks the id, the strict lookup
    // throws and the default list is not tried.
    for (const LangDefinition& l : Languages)
        if (l.Lang == lang)
            return l.GetFont(fontId, true);
    return DefaultLang.GetFont(fontId, true);
}

} // namespace Corvane::Localization
