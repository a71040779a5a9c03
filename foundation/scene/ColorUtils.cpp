/*
 * Builds colours with components in 0..1 from bytes, floats or hexadecimal text. HexToColor
 * normalises the text, checks its length and digits, then passes four bytes to the integer Create.
 * No Create overload clamps its arguments.
 */
#include "foundation/scene/ColorUtils.h"

#include <cctype>
#include <stdexcept>

using Engine::Color;

// The argument type picks the scale: Create(1, 1, 1) is almost black, while Create(1.0f, 1.0f,
// 1.0f) is white.
Color ColorUtils::Create(int red, int green, int blue)
{
    return Create(red, green, blue, 255);
}

Color ColorUtils::Create(int red, int green, int blue, int alpha)
{
    return {red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f};
}

Color ColorUtils::Create(float red, float green, float blue)
{
    return {red, green, blue, 1.0f};
}

Color ColorUtils::Create(float red, float green, float blue, float alpha)
{
    return {red, green, blue, alpha};
}

float ColorUtils::CreateSingle(int color)
{
    return color / 255.0f;
}

std::string ColorUtils::ColorToHex(const Engine::Color32& color)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (std::uint8_t b : {color.r, color.g, color.b}) {
        // High half first: 30 gives "1" then "E".
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

namespace {
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    // The unsigned char cast matters because tolower is undefined for negative values other than
    // EOF.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}
} // namespace

Color ColorUtils::HexToColor(const std::string& colorStr)
{
    std::string text = colorStr;
    if (!text.empty() && text[0] != '#')
        text = "#" + text;
    auto fail = [&text]() -> Color {
        throw std::invalid_argument("ColorUtils Error. Can't parse Hex color: " + text + ". String malformed.");
    };
    // Empty text gets no "#" above and fails here, as does a lone "#".
    if (text.size() < 2 || text[0] != '#')
        return fail();
    std::string digits = text.substr(1);
    std::size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8)
        return fail();
    int v[8];
    for (std::size_t i = 0; i < n; ++i)
        if ((v[i] = HexDigit(digits[i])) < 0)
            return fail();
    // Alpha stays 255 unless the text has a fourth component.
    int bytes[4] = {0, 0, 0, 255};
    if (n <= 4) {
        // "#F80" becomes 255, 136, 0, since 8 * 17 = 136.
        for (std::size_t i = 0; i < n; ++i)
            bytes[i] = v[i] * 17; // a short form repeats each digit
    } else {
        for (std::size_t i = 0; i < n / 2; ++i)
            bytes[i] = v[2 * i] * 16 + v[2 * i + 1];
    }
    return Create(bytes[0], bytes[1], bytes[2], bytes[3]);
}
