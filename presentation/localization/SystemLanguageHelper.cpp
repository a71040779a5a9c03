#include "presentation/localization/SystemLanguageHelper.h"

#include <array>

namespace Game::Localization {

namespace {
constexpr std::array<const char*, 19> kCodes{"ca", "cn", "da", "de", "el", "en", "es", "fi", "fr", "it",
                                             "ja", "ko", "nb", "nl", "pt", "ru", "sv", "tr", "zh"};
struct DeviceLanguage
{
    const char* name;
    Language lang;
};
constexpr DeviceLanguage kDeviceLanguages[] = {
    {"Catalan", Language::ca},
    {"Chinese", Language::zh},
    {"ChineseTraditional", Language::zh},
    {"ChineseSimplified", Language::cn},
    {"Danish", Language::da},
    {"Dutch", Language::nl},
    {"English", Language::en},
    {"Finnish", Language::fi},
    {"French", Language::fr},
    {"German", Language::de},
    {"Greek", Language::el},
    {"Italian", Language::it},
    {"Japanese", Language::ja},
    {"Korean", Language::ko},
    {"Norwegian", Language::nb},
    {"Portuguese", Language::pt},
    {"Russian", Language::ru},
    {"Spanish", Language::es},
    {"Swedish", Language::sv},
    {"Turkish", Language::tr},
};
} // namespace

std::string LanguageCode(Language lang)
{
    auto v = static_cast<std::size_t>(lang);
    return v < kCodes.size() ? kCodes[v] : "";
}

Language SystemLanguageHelper::Get2LetterISOCodeFromSystemLanguage(const std::string& lang, Language defaultLanguage)
{
    for (const auto& d : kDeviceLanguages)
        if (lang == d.name)
            return d.lang;
    return defaultLanguage;
}

} // namespace Game::Localization
