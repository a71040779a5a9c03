/*
 * Collects the language names in enum order, so index i names the language that mask bit i
 * enables.
 */
#include "presentation/localization/LocalizationConfig.h"

#include "presentation/localization/LocalizationManager.h"

namespace Corvane::Localization {

std::vector<std::string> LocalizationConfig::GetLanguages() const
{
    std::vector<std::string> names;
    for (Language lang : AllLanguages())
        names.push_back(LocalizationManager::GetLanguageName(lang));
    return names;
}

} // namespace Corvane::Localization
