/*
 * Blends float colours and converts them to bytes, clamping the blend share and the converted
 * channels to 0..1.
 */
#include "engine/core/Color.h"

#include <algorithm>
#include <cmath>

namespace Engine {

Color Color::Lerp(const Color& a, const Color& b, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color32 Color32::FromColor(const Color& c)
{
    // A channel of 0.5 gives 127.5, which lround rounds to 128.
    auto ch = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

} // namespace Engine
