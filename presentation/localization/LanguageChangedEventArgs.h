/*
 * Carries the previous and the new language to handlers of the LanguageChanged event.
 */
#pragma once
#include "presentation/localization/Language.h"

namespace Corvane::Localization {

struct LanguageChangedEventArgs
{
    LanguageChangedEventArgs(Language oldLang, Language newLang) : OldLang(oldLang), NewLang(newLang) {}
    Language OldLang;
    Language NewLang;
};

} // namespace Corvane::Localization
