/*
 * Turns a language into its short code and a device language name back into a language, both
 * through one table indexed by the enum's numeric value.
 */
#include "presentation/localization/SystemLanguageHelper.h"

#include <array>

#include "presentation/localization/DeviceLanguageMap.h"

namespace Game::Localization {

namespace {
// Position is meaning here: entry i is the code of the Language with value i, so order and length
// must follow the enum.
constexpr std::array<const char*, 19> kCodes{"ca", "cn", "da", "de", "el", "en", "es", "fi", "fr", "it",
                                             "ja", "ko", "nb", "nl", "pt", "ru", "sv", "tr", "zh"};
} // namespace

std::string LanguageCode(Language lang)
{
    // A negative value wraps to a huge index, fails the bound check and gives an empty code.
    auto v = static_cast<std::size_t>(lang);
    return v < kCodes.size() ? kCodes[v] : "";
}

Language SystemLanguageHelper::Get2LetterISOCodeFromSystemLanguage(const std::string& lang, Language defaultLanguage)
{
    if (auto code = Corvane::Localization::DeviceLanguageMap::CodeOf(lang))
        for (std::size_t i = 0; i < kCodes.size(); ++i)
            if (*code == kCodes[i])
                return static_cast<Language>(i);
    return defaultLanguage;
}

} // namespace Game::Localization
