/*
 * Holds a colour as four floats or as four bytes, opaque black by default in both forms. The float
 * form does not clamp its channels when built, so values outside 0..1 stay as given until
 * FromColor clamps them for the bytes. Equality compares channels exactly, with no tolerance.
 */
#pragma once
// RGBA colour with float channels in 0..1, and its 8-bit twin.
#include <cstdint>

namespace Engine {

struct Color
{
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    friend constexpr bool operator==(const Color&, const Color&) = default;
    static Color Lerp(const Color& a, const Color& b, float t);
};

struct Color32
{
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    friend constexpr bool operator==(const Color32&, const Color32&) = default;
    static Color32 FromColor(const Color& c);
    // A byte survives the trip to float and back through FromColor: 128 becomes about 0.502, which
    // rounds to 128 again.
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

} // namespace Engine
