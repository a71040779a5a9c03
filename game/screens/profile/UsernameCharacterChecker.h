#pragma once
// Which characters a player name may hold: those of three localized sets (letters, digits, signs).
#include <string>

namespace Game::UI {

class UsernameCharacterChecker
{
public:
    static constexpr const char* ALPHABET_TID = "TID_username_alphabet_accepted";
    static constexpr const char* NUMBERS_TID = "TID_username_numbers_accepted";
    static constexpr const char* SPECIALS_TID = "TID_username_specials_accepted";

    virtual ~UsernameCharacterChecker() = default;
    // Reads the three sets in the current language.
    virtual void Initialize();
    // True when one of the sets holds the character (one UTF-8 character).
    bool IsCharacterAccepted(const std::string& addedChar) const;

    std::string alphabetAccepted;
    std::string numbersAccepted;
    std::string specialsAccepted;
};

} // namespace Game::UI
