#pragma once
// Scene settings of the localization manager, on the manager's own object.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "presentation/localization/Language.h"

namespace Corvane::Localization {

class LocalizationConfig : public Engine::Behaviour
{
public:
    std::string TypeName() const override { return "LocalizationConfig"; }

    // Resource folder of the per-language text files.
    std::string FilesPath;
    // Resource path of the optional templates file.
    std::string TextTemplatesPath;
    std::string FallbackLanguage = "en";
    // Bit i enables the language of value i.
    std::int32_t languagesMask = 0;

    std::int32_t LanguagesMask() const { return languagesMask; }
    void SetLanguagesMask(std::int32_t mask) { languagesMask = mask; }
    void EnableLanguage(Language lang) { languagesMask |= 1 << static_cast<int>(lang); }

    // The device-language names of every language, in value order.
    std::vector<std::string> GetLanguages() const;
};

} // namespace Corvane::Localization
