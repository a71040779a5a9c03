/*
 * Holds the one fonts configuration shared by all labels and adds the current language to their
 * font lookups. Authored fonts are matched against the default list, while fonts to show come from
 * the current language.
 */
#include "presentation/widgets/LocalizationFonts.h"

#include "engine/core/Application.h"
#include "presentation/localization/LocalizationManager.h"

namespace Corvane::Localization {

namespace {
std::shared_ptr<FontsManager>& Holder()
{
    // The initialiser runs once, so there is one reset subscription. The holder itself is never
    // deleted; a reset only empties it, and a new configuration can be set afterwards.
    static std::shared_ptr<FontsManager>* holder = [] {
        auto* h = new std::shared_ptr<FontsManager>();
        Engine::Application::worldReset().Add([h] { h->reset(); });
        return h;
    }();
    return *holder;
}
} // namespace

void LocalizationFonts::SetConfiguration(std::shared_ptr<FontsManager> configuration)
{
    Holder() = std::move(configuration);
}

const std::shared_ptr<FontsManager>& LocalizationFonts::Configuration()
{
    return Holder();
}

std::shared_ptr<Engine::UI::Font> LocalizationFonts::GetFont(const std::optional<std::string>& id)
{
    const auto& config = Holder();
    if (!config)
        return nullptr;
    // English is the language used while no localization manager is available.
    Language lang = Language::en;
    if (LocalizationManager::IsAvailable())
        if (auto* manager = LocalizationManager::Instance())
            lang = manager->CurrentLanguage();
    return config->GetFont(lang, id);
}

std::optional<std::string> LocalizationFonts::GetDefaultFontId(const std::shared_ptr<Engine::UI::Font>& font)
{
    const auto& config = Holder();
    if (!config)
        return std::nullopt;
    return config->DefaultLang.GetFontId(font);
}

} // namespace Corvane::Localization
