#pragma once
// The languages the texts come in; a value's name is its two-letter code.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace Corvane::Localization {

enum class Language : int
{
    en = 0,
    es = 1,
    pt = 2,
    fr = 3,
    it = 4,
    de = 5,
    ca = 6,
    cn = 7, // simplified Chinese
    zh = 8, // traditional Chinese
    da = 9,
    el = 10,
    fi = 11,
    ja = 12,
    ko = 13,
    nb = 14,
    nl = 15,
    ru = 16,
    sv = 17,
    tr = 18,
};

inline constexpr int LanguageCount = 19;

// Every language in ascending value order.
const std::array<Language, LanguageCount>& AllLanguages();
// "en" for Language::en; an empty text for a value out of range.
std::string LanguageCode(Language lang);
// The language whose code is exactly the text ("fr"); none for anything else.
std::optional<Language> ParseLanguage(std::string_view code);

} // namespace Corvane::Localization
