/*
 * Translates between device language names and text codes, in both directions, by scanning one
 * constant table. Matching is exact and case-sensitive, and the returned views point at string
 * literals, so they stay valid after the call.
 */
#include "presentation/localization/DeviceLanguageMap.h"

namespace Corvane::Localization {

namespace {
struct DeviceLanguage
{
    std::string_view name;
    std::string_view code;
};
// Order matters where a code occurs twice: NameOf returns the first row, so "Chinese" has to stay
// ahead of "ChineseTraditional" for "zh".
constexpr DeviceLanguage kDeviceLanguages[] = {
    {"Catalan", "ca"},
    {"Chinese", "zh"},
    {"ChineseTraditional", "zh"},
    {"ChineseSimplified", "cn"},
    {"Danish", "da"},
    {"Dutch", "nl"},
    {"English", "en"},
    {"Finnish", "fi"},
    {"French", "fr"},
    {"German", "de"},
    {"Greek", "el"},
    {"Italian", "it"},
    {"Japanese", "ja"},
    {"Korean", "ko"},
    {"Norwegian", "nb"},
    {"Portuguese", "pt"},
    {"Russian", "ru"},
    {"Spanish", "es"},
    {"Swedish", "sv"},
    {"Turkish", "tr"},
};
} // namespace

std::optional<std::string_view> DeviceLanguageMap::CodeOf(std::string_view deviceLanguage)
{
    for (const auto& d : kDeviceLanguages)
        if (deviceLanguage == d.name)
            return d.code;
    return std::nullopt;
}

std::optional<std::string_view> DeviceLanguageMap::NameOf(std::string_view code)
{
    for (const auto& d : kDeviceLanguages)
        if (code == d.code)
            return d.name;
    return std::nullopt;
}

} // namespace Corvane::Localization
