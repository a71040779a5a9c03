/*
 * Fills three strings of permitted characters from localized texts and answers by substring search
 * whether a character is in one of them. Initialize has to run first: while the sets are empty,
 * every character is refused.
 */
#include "game/screens/profile/UsernameCharacterChecker.h"

#include "presentation/localization/CsvLocalizationParser.h"
#include "presentation/localization/GameLocalizationManager.h"

namespace Game::UI {

namespace {
std::string TextOf(const char* tid)
{
    using Game::Localization::GameLocalizationManager;
    if (GameLocalizationManager::IsAvailable())
        if (auto* game = GameLocalizationManager::Instance())
            return game->getText(tid);
    return Corvane::Localization::ToUpperId(tid);
}
} // namespace

void UsernameCharacterChecker::Initialize()
{
    alphabetAccepted = TextOf(ALPHABET_TID);
    numbersAccepted = TextOf(NUMBERS_TID);
    specialsAccepted = TextOf(SPECIALS_TID);
}

bool UsernameCharacterChecker::IsCharacterAccepted(const std::string& addedChar) const
{
    // find reports an empty string at position 0 of any text, so without this test an empty
    // character would count as accepted.
    if (addedChar.empty())
        return false;
    for (const std::string* set : {&alphabetAccepted, &numbersAccepted, &specialsAccepted})
        if (set->find(addedChar) != std::string::npos)
            return true;
    return false;
}

} // namespace Game::UI
