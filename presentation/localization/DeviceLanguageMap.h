#pragma once
// The device's language names ("French", "ChineseSimplified") and the text codes they map to.
#include <optional>
#include <string_view>

namespace Corvane::Localization {

class DeviceLanguageMap
{
public:
    // The two-letter code of a device language name ("fr" for "French"); none for a language
    // the texts do not come in.
    static std::optional<std::string_view> CodeOf(std::string_view deviceLanguage);
    // The device language name of a code, the first in the map ("Chinese" for "zh"); none for
    // a code no device language has.
    static std::optional<std::string_view> NameOf(std::string_view code);
};

} // namespace Corvane::Localization
