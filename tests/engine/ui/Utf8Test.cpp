// The UTF-8 decoder: valid forms become their code points; anything malformed reads as U+FFFD, one per byte.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Utf8.h"

namespace {

using Engine::UI::Utf8::Decode;
using Engine::UI::Utf8::Encode;

TEST(Utf8, DecodesValidFormsAndReplacesMalformedOnes)
{
    struct Case
    {
        const char* name;
        // Built from a plain literal, which ends at the first NUL, so a case holding a real NUL
        // byte would need an explicit length.
        std::string bytes;
        std::u32string expected;
    };
    const std::u32string R = U"\uFFFD";
    // A hex escape takes in every hex digit that follows, so the character after one must not be
    // such a digit. In the last case E2 lacks its continuation and A1 has no lead, so both are
    // replaced while the "(" between them survives.
    const std::vector<Case> cases = {
        {"ASCII", "Ab", U"Ab"},
        {"two bytes", "\xC3\xA9", U"\u00E9"},
        {"three bytes", "\xE2\x82\xAC", U"\u20AC"},
        {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"largest code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
        {"last before the surrogates", "\xED\x9F\xBF", U"\uD7FF"},
        {"first after the surrogates", "\xEE\x80\x80", U"\uE000"},
        {"overlong slash in two bytes", "\xC0\xAF", R + R},
        {"overlong NUL in two bytes", "\xC0\x80", R + R},
        {"overlong in three bytes", "\xE0\x80\xAF", R + R + R},
        {"overlong in four bytes", "\xF0\x80\x80\xAF", R + R + R + R},
        {"high surrogate", "\xED\xA0\x80", R + R + R},
        {"low surrogate", "\xED\xBF\xBF", R + R + R},
        {"above U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R},
        {"five-byte lead", "\xF8\x88\x80\x80\x80", R + R + R + R + R},
        {"lone continuation", "a\x80z", U"a" + R + U"z"},
        {"cut short at the end", "a\xE2\x82", U"a" + R + R},
        {"broken in the middle", "\xE2(\xA1", R + U"(" + R},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Decode(c.bytes), c.expected);
    }
}

TEST(Utf8, EncodesWhatItDecodesAndNeverWritesAnInvalidForm)
{
    // One character each of one, two, three and four bytes.
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    EXPECT_EQ(Encode(Decode(text)), text);
    EXPECT_EQ(Encode(U"\xD800"), "\xEF\xBF\xBD");
    // One past the largest code point.
    EXPECT_EQ(Encode(std::u32string(1, char32_t(0x110000))), "\xEF\xBF\xBD");
}

} // namespace
