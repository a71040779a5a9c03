#pragma once
// The game's own ordering of the language codes (alphabetical); only the device-language helper uses it.
#include <cstdint>
#include <string>

namespace Game::Localization {

enum class Language : std::uint8_t
{
    ca = 0,
    cn = 1,
    da = 2,
    de = 3,
    el = 4,
    en = 5,
    es = 6,
    fi = 7,
    fr = 8,
    it = 9,
    ja = 10,
    ko = 11,
    nb = 12,
    nl = 13,
    pt = 14,
    ru = 15,
    sv = 16,
    tr = 17,
    zh = 18,
};

std::string LanguageCode(Language lang);

} // namespace Game::Localization
