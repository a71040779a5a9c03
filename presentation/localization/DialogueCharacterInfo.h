#pragma once
// One row of the dialogue table: who says a dialogue text and with which animation.
#include <string>

namespace Game::Localization {

struct DialogueCharacterInfo
{
    static constexpr const char* DEFAULT_CHAR = "zuvevid";
    static constexpr const char* DEFAULT_ANIM = "default";

    std::string Character = DEFAULT_CHAR;
    std::string Animation = DEFAULT_ANIM;

    friend bool operator==(const DialogueCharacterInfo&, const DialogueCharacterInfo&) = default;
};

} // namespace Game::Localization
