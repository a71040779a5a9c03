/*
 * Converts between Language values and their codes, using the enum value as an index into one
 * array. This works only while the values run from 0 to LanguageCount - 1 without gaps.
 */
#include "presentation/localization/Language.h"

namespace Corvane::Localization {

namespace {
// Must follow the order of the enum: "cn" stands at index 7 because Language::cn is 7. A new
// language needs its enum value, a higher LanguageCount and its code here together.
constexpr std::array<const char*, LanguageCount> kCodes{"en", "es", "pt", "fr", "it", "de", "ca", "cn", "zh", "da",
                                                        "el", "fi", "ja", "ko", "nb", "nl", "ru", "sv", "tr"};
}

const std::array<Language, LanguageCount>& AllLanguages()
{
    static const std::array<Language, LanguageCount> all = [] {
        std::array<Language, LanguageCount> a{};
        for (int i = 0; i < LanguageCount; ++i)
            a[static_cast<std::size_t>(i)] = static_cast<Language>(i);
        return a;
    }();
    return all;
}

std::string LanguageCode(Language lang)
{
    int v = static_cast<int>(lang);
    return v >= 0 && v < LanguageCount ? kCodes[static_cast<std::size_t>(v)] : "";
}

// Case counts and regions are not cut off, so "FR" and "fr-FR" both give none.
std::optional<Language> ParseLanguage(std::string_view code)
{
    for (int i = 0; i < LanguageCount; ++i)
        if (code == kCodes[static_cast<std::size_t>(i)])
            return static_cast<Language>(i);
    return std::nullopt;
}

} // namespace Corvane::Localization
