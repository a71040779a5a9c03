#pragma once
#include <string>

#include "presentation/localization/GameLanguage.h"

namespace Game::Localization {

class SystemLanguageHelper
{
public:
    // The language of a device language name ("Spanish", "ChineseSimplified"); defaultLanguage for any other.
    static Language Get2LetterISOCodeFromSystemLanguage(const std::string& lang, Language defaultLanguage);
};

} // namespace Game::Localization
