#include "foundation/collections/EasingUtils.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <glm/vec3.hpp>

namespace Game::Utils {

namespace {

// The equations once, for float and vector values. All arithmetic is 32-bit.
struct Eq
{
    static constexpr float HalfPi = 1.5707964f;
    static constexpr float Pi = 3.1415927f;
    static constexpr float TwoPi = 6.2831855f;
    static constexpr float BackS = 1.70158f;
    static constexpr float BackS2 = 2.5949094f;

    static float Pow2(float x) { return std::pow(2.0f, x); }

    template <typename V> static V EaseNone(float t, V b, V c) { return c * t + b; }

    template <typename V> static V EaseInQuad(float t, V b, V c) { return c * (t * t) + b; }
    template <typename V> static V EaseOutQuad(float t, V b, V c) { return -c * (t * (t - 2.0f)) + b; }
    template <typename V> static V EaseInOutQuad(float t, V b, V c)
    {
        float u = 2.0f * t;
        if (u < 1.0f)
            return c / 2.0f * (u * u) + b;
        return -c / 2.0f * ((u - 1.0f) * (u - 3.0f) - 1.0f) + b;
    }

    template <typename V> static V EaseInCubic(float t, V b, V c) { return c * (t * t * t) + b; }
    template <typename V> static V EaseOutCubic(float t, V b, V c)
    {
        float s = t - 1.0f;
        return c * (s * s * s + 1.0f) + b;
    }
    template <typename V> static V EaseInOutCubic(float t, V b, V c)
    {
        float u = 2.0f * t;
        if (u < 1.0f)
            return c / 2.0f * (u * u * u) + b;
        float s = u - 2.0f;
        return c / 2.0f * (s * s * s + 2.0f) + b;
    }

    template <typename V> static V EaseInQuart(float t, V b, V c) { return c * (t * t * t * t) + b; }
    template <typename V> static V EaseOutQuart(float t, V b, V c)
    {
        float s = t - 1.0f;
        return -c * (s * s * s * s - 1.0f) + b;
    }
    template <typename V> static V EaseInOutQuart(float t, V b, V c)
    {
        float u = 2.0f * t;
        if (u < 1.0f)
            return c / 2.0f * (u * u * u * u) + b;
        float s = u - 2.0f;
        return -c / 2.0f * (s * s * s * s - 2.0f) + b;
    }

    template <typename V> static V EaseInQuint(float t, V b, V c) { return c * (t * t * t * t * t) + b; }
    template <typename V> static V EaseOutQuint(float t, V b, V c)
    {
        float s = t - 1.0f;
        return c * (s * s * s * s * s + 1.0f) + b;
    }
    template <typename V> static V EaseInOutQuint(float t, V b, V c)
    {
        float u = 2.0f * t;
        if (u < 1.0f)
            return c / 2.0f * (u * u * u * u * u) + b;
        float s = u - 2.0f;
        return c / 2.0f * (s * s * s * s * s + 2.0f) + b;
    }

    template <typename V> static V EaseInSine(float t, V b, V c) { return -c * std::cos(t * HalfPi) + c + b; }
    template <typename V> static V EaseOutSine(float t, V b, V c) { return c * std::sin(t * HalfPi) + b; }
    template <typename V> static V EaseInOutSine(float t, V b, V c)
    {
        return -c / 2.0f * (std::cos(Pi * t) - 1.0f) + b;
    }

    template <typename V> static V EaseInExpo(float t, V b, V c)
    {
        if (t == 0.0f)
            return b;
        return c * Pow2(10.0f * (t - 1.0f)) + b - c * 0.001f;
    }
    template <typename V> static V EaseOutExpo(float t, V b, V c)
    {
        if (t == 1.0f)
            return b + c;
        return c * 1.001f * (1.0f - Pow2(-10.0f * t)) + b;
    }
    template <typename V> static V EaseInOutExpo(float t, V b, V c)
    {
        if (t == 0.0f)
            return b;
        if (t == 1.0f)
            return b + c;
        float u = 2.0f * t;
        if (u < 1.0f)
            return c / 2.0f * Pow2(10.0f * (u - 1.0f)) + b - c * 0.0005f;
        return c * 1.0005f / 2.0f * (2.0f - Pow2(-10.0f * (u - 1.0f))) + b;
    }

    template <typename V> static V EaseInCirc(float t, V b, V c) { return -c * (std::sqrt(1.0f - t * t) - 1.0f) + b; }
    template <typename V> static V EaseOutCirc(float t, V b, V c)
    {
        float s = t - 1.0f;
        return c * std::sqrt(1.0f - s * s) + b;
    }
    template <typename V> static V EaseInOutCirc(float t, V b, V c)
    {
        float u = 2.0f * t;
        if (u < 1.0f)
            return -c / 2.0f * (std::sqrt(1.0f - u * u) - 1.0f) + b;
        float s = u - 2.0f;
        return c / 2.0f * (std::sqrt(1.0f - s * s) + 1.0f) + b;
    }

    template <typename V> static V EaseInElastic(float t, V b, V c)
    {
        if (t == 0.0f)
            return b;
        if (t == 1.0f)
            return b + c;
        return -c * (Pow2(10.0f * (t - 1.0f)) * std::sin((t - 1.0f - 0.075f) * TwoPi / 0.3f)) + b;
    }
    template <typename V> static V EaseOutElastic(float t, V b, V c)
    {
        if (t == 0.0f)
            return b;
        if (t == 1.0f)
            return b + c;
        return c * (Pow2(-10.0f * t) * std::sin((t - 0.075f) * TwoPi / 0.3f)) + c + b;
    }
    template <typename V> static V EaseInOutElastic(float t, V b, V c)
    {
        if (t == 0.0f)
            return b;
        float u = 2.0f * t;
        if (u == 2.0f)
            return b + c;
        float v = u - 1.0f;
        if (u < 1.0f)
            return c * (-0.5f * Pow2(10.0f * v) * std::sin((v - 0.1125f) * TwoPi / 0.45f)) + b;
        return c * (0.5f * Pow2(-10.0f * v) * std::sin((v - 0.1125f) * TwoPi / 0.45f)) + c + b;
    }

    template <typename V> static V EaseInBack(float t, V b, V c)
    {
        return c * (t * t * ((BackS + 1.0f) * t - BackS)) + b;
    }
    template <typename V> static V EaseOutBack(float t, V b, V c)
    {
        float s = t - 1.0f;
        return c * (s * s * ((BackS + 1.0f) * s + BackS) + 1.0f) + b;
    }
    template <typename V> static V EaseInOutBack(float t, V b, V c)
    {
        float u = 2.0f * t;
        if (u < 1.0f)
            return c / 2.0f * (u * u * ((BackS2 + 1.0f) * u - BackS2)) + b;
        float s = u - 2.0f;
        return c / 2.0f * (s * s * ((BackS2 + 1.0f) * s + BackS2) + 2.0f) + b;
    }

    template <typename V> static V EaseOutBounce(float t, V b, V c)
    {
        constexpr float k = 7.5625f;
        if (t < 1.0f / 2.75f)
            return c * (k * t * t) + b;
        if (t < 2.0f / 2.75f) {
            float s = t - 1.5f / 2.75f;
            return c * (k * s * s + 0.75f) + b;
        }
        if (t < 2.5f / 2.75f) {
            float s = t - 2.25f / 2.75f;
            return c * (k * s * s + 0.9375f) + b;
        }
        float s = t - 2.625f / 2.75f;
        return c * (k * s * s + 0.984375f) + b;
    }
    template <typename V> static V EaseInBounce(float t, V b, V c) { return c - EaseOutBounce(1.0f - t, V{}, c) + b; }
    template <typename V> static V EaseInOutBounce(float t, V b, V c)
    {
        if (t < 0.5f)
            return EaseInBounce(2.0f * t, V{}, c) * 0.5f + b;
        return EaseOutBounce(2.0f * t - 1.0f, V{}, c) * 0.5f + c * 0.5f + b;
    }

    // The first half runs Out over half the change, the second half In over the rest.
    template <typename V> static V EaseOutInQuad(float t, V b, V c)
    {
        return t < 0.5f ? EaseOutQuad(2.0f * t, b, c / 2.0f) : EaseInQuad(2.0f * t - 1.0f, b + c / 2.0f, c / 2.0f);
    }
    template <typename V> static V EaseOutInCubic(float t, V b, V c)
    {
        return t < 0.5f ? EaseOutCubic(2.0f * t, b, c / 2.0f) : EaseInCubic(2.0f * t - 1.0f, b + c / 2.0f, c / 2.0f);
    }
    template <typename V> static V EaseOutInQuart(float t, V b, V c)
    {
        return t < 0.5f ? EaseOutQuart(2.0f * t, b, c / 2.0f) : EaseInQuart(2.0f * t - 1.0f, b + c / 2.0f, c / 2.0f);
    }
    template <typename V> static V EaseOutInQuint(float t, V b, V c)
    {
        return t < 0.5f ? EaseOutQuint(2.0f * t, b, c / 2.0f) : EaseInQuint(2.0f * t - 1.0f, b + c / 2.0f, c / 2.0f);
    }
    template <typename V> static V EaseOutInSine(float t, V b, V c)
    {
        return t < 0.5f ? EaseOutSine(2.0f * t, b, c / 2.0f) : EaseInSine(2.0f * t - 1.0f, b + c / 2.0f, c / 2.0f);
    }
    template <typename V> static V EaseOutInExpo(float t, V b, V c)
    {
        return t < 0.5f ? EaseOutExpo(2.0f * t, b, c / 2.0f) : EaseInExpo(2.0f * t - 1.0f, b + c / 2.0f, c / 2.0f);
    }
    template <typename V> static V EaseOutInCirc(float t, V b, V c)
    {
        return t < 0.5f ? EaseOutCirc(2.0f * t, b, c / 2.0f) : EaseInCirc(2.0f * t - 1.0f, b + c / 2.0f, c / 2.0f);
    }
    template <typename V> static V EaseOutInElastic(float t, V b, V c)
    {
        return t < 0.5f ? EaseOutElastic(2.0f * t, b, c / 2.0f)
                        : EaseInElastic(2.0f * t - 1.0f, b + c / 2.0f, c / 2.0f);
    }
    template <typename V> static V EaseOutInBack(float t, V b, V c)
    {
        return t < 0.5f ? EaseOutBack(2.0f * t, b, c / 2.0f) : EaseInBack(2.0f * t - 1.0f, b + c / 2.0f, c / 2.0f);
    }
    template <typename V> static V EaseOutInBounce(float t, V b, V c)
    {
        return t < 0.5f ? EaseOutBounce(2.0f * t, b, c / 2.0f) : EaseInBounce(2.0f * t - 1.0f, b + c / 2.0f, c / 2.0f);
    }
};

const char* const Names[] = {
    "EaseNone",       "EaseInQuad",       "EaseOutQuad",      "EaseInOutQuad",   "EaseOutInQuad",  "EaseInCubic",
    "EaseOutCubic",   "EaseInOutCubic",   "EaseOutInCubic",   "EaseInQuart",     "EaseOutQuart",   "EaseInOutQuart",
    "EaseOutInQuart", "EaseInQuint",      "EaseOutQuint",     "EaseInOutQuint",  "EaseOutInQuint", "EaseInSine",
    "EaseOutSine",    "EaseInOutSine",    "EaseOutInSine",    "EaseInExpo",      "EaseOutExpo",    "EaseInOutExpo",
    "EaseOutInExpo",  "EaseInCirc",       "EaseOutCirc",      "EaseInOutCirc",   "EaseOutInCirc",  "EaseInElastic",
    "EaseOutElastic", "EaseInOutElastic", "EaseOutInElastic", "EaseInBack",      "EaseOutBack",    "EaseInOutBack",
    "EaseOutInBack",  "EaseInBounce",     "EaseOutBounce",    "EaseInOutBounce", "EaseOutInBounce"};

} // namespace

float EasingUtils::Float::EaseNone(float t, float b, float c)
{
    return Eq::EaseNone(t, b, c);
}
float EasingUtils::Float::EaseInQuad(float t, float b, float c)
{
    return Eq::EaseInQuad(t, b, c);
}
float EasingUtils::Float::EaseOutQuad(float t, float b, float c)
{
    return Eq::EaseOutQuad(t, b, c);
}
float EasingUtils::Float::EaseInOutQuad(float t, float b, float c)
{
    return Eq::EaseInOutQuad(t, b, c);
}
float EasingUtils::Float::EaseOutInQuad(float t, float b, float c)
{
    return Eq::EaseOutInQuad(t, b, c);
}
float EasingUtils::Float::EaseInCubic(float t, float b, float c)
{
    return Eq::EaseInCubic(t, b, c);
}
float EasingUtils::Float::EaseOutCubic(float t, float b, float c)
{
    return Eq::EaseOutCubic(t, b, c);
}
float EasingUtils::Float::EaseInOutCubic(float t, float b, float c)
{
    return Eq::EaseInOutCubic(t, b, c);
}
float EasingUtils::Float::EaseOutInCubic(float t, float b, float c)
{
    return Eq::EaseOutInCubic(t, b, c);
}
float EasingUtils::Float::EaseInQuart(float t, float b, float c)
{
    return Eq::EaseInQuart(t, b, c);
}
float EasingUtils::Float::EaseOutQuart(float t, float b, float c)
{
    return Eq::EaseOutQuart(t, b, c);
}
float EasingUtils::Float::EaseInOutQuart(float t, float b, float c)
{
    return Eq::EaseInOutQuart(t, b, c);
}
float EasingUtils::Float::EaseOutInQuart(float t, float b, float c)
{
    return Eq::EaseOutInQuart(t, b, c);
}
float EasingUtils::Float::EaseInQuint(float t, float b, float c)
{
    return Eq::EaseInQuint(t, b, c);
}
float EasingUtils::Float::EaseOutQuint(float t, float b, float c)
{
    return Eq::EaseOutQuint(t, b, c);
}
float EasingUtils::Float::EaseInOutQuint(float t, float b, float c)
{
    return Eq::EaseInOutQuint(t, b, c);
}
float EasingUtils::Float::EaseOutInQuint(float t, float b, float c)
{
    return Eq::EaseOutInQuint(t, b, c);
}
float EasingUtils::Float::EaseInSine(float t, float b, float c)
{
    return Eq::EaseInSine(t, b, c);
}
float EasingUtils::Float::EaseOutSine(float t, float b, float c)
{
    return Eq::EaseOutSine(t, b, c);
}
float EasingUtils::Float::EaseInOutSine(float t, float b, float c)
{
    return Eq::EaseInOutSine(t, b, c);
}
float EasingUtils::Float::EaseOutInSine(float t, float b, float c)
{
    return Eq::EaseOutInSine(t, b, c);
}
float EasingUtils::Float::EaseInExpo(float t, float b, float c)
{
    return Eq::EaseInExpo(t, b, c);
}
float EasingUtils::Float::EaseOutExpo(float t, float b, float c)
{
    return Eq::EaseOutExpo(t, b, c);
}
float EasingUtils::Float::EaseInOutExpo(float t, float b, float c)
{
    return Eq::EaseInOutExpo(t, b, c);
}
float EasingUtils::Float::EaseOutInExpo(float t, float b, float c)
{
    return Eq::EaseOutInExpo(t, b, c);
}
float EasingUtils::Float::EaseInCirc(float t, float b, float c)
{
    return Eq::EaseInCirc(t, b, c);
}
float EasingUtils::Float::EaseOutCirc(float t, float b, float c)
{
    return Eq::EaseOutCirc(t, b, c);
}
float EasingUtils::Float::EaseInOutCirc(float t, float b, float c)
{
    return Eq::EaseInOutCirc(t, b, c);
}
float EasingUtils::Float::EaseOutInCirc(float t, float b, float c)
{
    return Eq::EaseOutInCirc(t, b, c);
}
float EasingUtils::Float::EaseInElastic(float t, float b, float c)
{
    return Eq::EaseInElastic(t, b, c);
}
float EasingUtils::Float::EaseOutElastic(float t, float b, float c)
{
    return Eq::EaseOutElastic(t, b, c);
}
float EasingUtils::Float::EaseInOutElastic(float t, float b, float c)
{
    return Eq::EaseInOutElastic(t, b, c);
}
float EasingUtils::Float::EaseOutInElastic(float t, float b, float c)
{
    return Eq::EaseOutInElastic(t, b, c);
}
float EasingUtils::Float::EaseInBack(float t, float b, float c)
{
    return Eq::EaseInBack(t, b, c);
}
float EasingUtils::Float::EaseOutBack(float t, float b, float c)
{
    return Eq::EaseOutBack(t, b, c);
}
float EasingUtils::Float::EaseInOutBack(float t, float b, float c)
{
    return Eq::EaseInOutBack(t, b, c);
}
float EasingUtils::Float::EaseOutInBack(float t, float b, float c)
{
    return Eq::EaseOutInBack(t, b, c);
}
float EasingUtils::Float::EaseInBounce(float t, float b, float c)
{
    return Eq::EaseInBounce(t, b, c);
}
float EasingUtils::Float::EaseOutBounce(float t, float b, float c)
{
    return Eq::EaseOutBounce(t, b, c);
}
float EasingUtils::Float::EaseInOutBounce(float t, float b, float c)
{
    return Eq::EaseInOutBounce(t, b, c);
}
float EasingUtils::Float::EaseOutInBounce(float t, float b, float c)
{
    return Eq::EaseOutInBounce(t, b, c);
}

glm::vec3 EasingUtils::Vector3::EaseNone(float t, const glm::vec3& b, const glm::vec3& c)
{
    return Eq::EaseNone(t, b, c);
}

glm::vec3 EasingUtils::Vector3::EaseInQuad(float t, const glm::vec3& b, const glm::vec3& c)
{
    return Eq::EaseInQuad(t, b, c);
}

glm::vec3 EasingUtils::Vector3::EaseOutQuad(float t, const glm::vec3& b, const glm::vec3& c)
{
    return Eq::EaseOutQuad(t, b, c);
}

glm::vec3 EasingUtils::Vector3::EaseInOutQuad(float t, const glm::vec3& b, const glm::vec3& c)
{
    return Eq::EaseInOutQuad(t, b, c);
}

glm::vec3 EasingUtils::Vector3::EaseOutInQuad(float t, const glm::vec3& b, const glm::vec3& c)
{
    return Eq::EaseOutInQuad(t, b, c);
}

glm::vec3 EasingUtils::Vector3::EaseInCubic(float t, const glm::vec3& b, const glm::vec3& c)
{
    return Eq::EaseInCubic(t, b, c);
}

glm::vec3 EasingUtils::Vector3::EaseOutCubic(float t, const glm::vec3& b, const glm::vec3& c)
{
    return Eq::EaseOutCubic(t, b, c);
}

glm::vec3 EasingUtils::Vector3::EaseInOutCubic(float t, const glm::vec3& b, const glm::vec3& c)
{
    return Eq::EaseInOutCubic(t, b, c);
}

glm::vec3 EasingUtils::Vector3::EaseOutInCubic(float t, const glm::vec3& b, const glm::vec3& c)
{
    return Eq::EaseOutInCubic(t, b, c);
}

glm::vec3 EasingUtils::Vector3::EaseInQuart(float t, const glm::vec3& b, const glm::vec3& c)
{
    return Eq::EaseInQuart(t, b, c);
}

glm::vec3 EasingUtils::Vector3::EaseOutQuart(float t, const glm::vec3& b, const glm::vec3& c)
{
    return Eq::EaseOutQuart(t, b, c);
}

glm::vec3 EasingUtils::Vector3::EaseInOutQuart(float t, const glm::vec3& b, const glm::vec3& c)
{
    return Eq::EaseInOutQuart(t, b, c);
}

glm::vec3 EasingUtils::Vector3::EaseOutInQuart(float t, const glm::vec3& b, const glm::vec3& c)
{
    return Eq::EaseOutInQuart(t, b, c);
}

glm::vec3 EasingUtils::Vector3::EaseInQuint(float t, const glm::vec3& b, const glm::vec3& c)
{
    return Eq::EaseInQuint(t, b, c);
}

glm::vec3 EasingUtils::Vector3::EaseOutQuint(float t, const glm::vec3& b, const glm::vec3& c)
{
    return Eq::EaseOutQuint(t, b, c);
}

glm::vec3 EasingUtils::Vector3::EaseInOutQuint(float t, const glm::vec3& b, const glm::vec3& c)
{
    return Eq::EaseInOutQuint(t, b, c);
}

glm::vec3 EasingUtils::Vector3::EaseOutInQuint(float t, const glm::vec3& b, const glm::vec3& c)
{
    return Eq::EaseOutInQuint(t, b, c);
}

glm::vec3 EasingUtils::Vector3::EaseInSine(float t, const glm::vec3& b, const glm::vec3& c)
{
    return Eq::EaseInSine(t, b, c);
}

glm::vec3 EasingUtils::Vector3::EaseOutSine(float t, const glm::vec3& b, const glm::vec3& c)
{
    return Eq::EaseOutSine(t, b, c);
}

glm::vec3 EasingUtils::Vector3::EaseInOutSine(float t, const glm::vec3& b, const glm::vec3& c)
{
    return Eq::EaseInOutSine(t, b, c);
}

glm::vec3 EasingUtils::Vector3::EaseOutInSine(float t, const glm::vec3& b, const glm::vec3& c)
{
    return Eq::EaseOutInSine(t, b, c);
}

glm::vec3 EasingUtils::Vector3::EaseInExpo(float t, const glm::vec3& b, const glm::vec3& c)
{
    return Eq::EaseInExpo(t, b, c);
}

glm::vec3 EasingUtils::Vector3::EaseOutExpo(float t, const glm::vec3& b, const glm::vec3& c)
{
    return Eq::EaseOutExpo(t, b, c);
}

glm::vec3 EasingUtils::Vector3::EaseInOutExpo(float t, const glm::vec3& b, const glm::vec3& c)
{
    return Eq::EaseInOutExpo(t, b, c);
}

glm::vec3 EasingUtils::Vector3::EaseOutInExpo(float t, const glm::vec3& b, const glm::vec3& c)
{
    return Eq::EaseOutInExpo(t, b, c);
}

glm::vec3 EasingUtils::Vector3::EaseInCirc(float t, const glm::vec3& b, const glm::vec3& c)
{
    return Eq::EaseInCirc(t, b, c);
}

glm::vec3 EasingUtils::Vector3::EaseOutCirc(float t, const glm::vec3& b, const glm::vec3& c)
{
    return Eq::EaseOutCirc(t, b, c);
}

glm::vec3 EasingUtils::Vector3::EaseInOutCirc(float t, const glm::vec3& b, const glm::vec3& c)
{
    return Eq::EaseInOutCirc(t, b, c);
}

glm::vec3 EasingUtils::Vector3::EaseOutInCirc(float t, const glm::vec3& b, const glm::vec3& c)
{
    return Eq::EaseOutInCirc(t, b, c);
}

glm::vec3 EasingUtils::Vector3::EaseInBack(float t, const glm::vec3& b, const glm::vec3& c)
{
    return Eq::EaseInBack(t, b, c);
}

glm::vec3 EasingUtils::Vector3::EaseOutBack(float t, const glm::vec3& b, const glm::vec3& c)
{
    return Eq::EaseOutBack(t, b, c);
}

glm::vec3 EasingUtils::Vector3::EaseInOutBack(float t, const glm::vec3& b, const glm::vec3& c)
{
    return Eq::EaseInOutBack(t, b, c);
}

glm::vec3 EasingUtils::Vector3::EaseOutInBack(float t, const glm::vec3& b, const glm::vec3& c)
{
    return Eq::EaseOutInBack(t, b, c);
}

glm::vec3 EasingUtils::Vector3::EaseInBounce(float t, const glm::vec3& b, const glm::vec3& c)
{
    return Eq::EaseInBounce(t, b, c);
}

glm::vec3 EasingUtils::Vector3::EaseOutBounce(float t, const glm::vec3& b, const glm::vec3& c)
{
    return Eq::EaseOutBounce(t, b, c);
}

glm::vec3 EasingUtils::Vector3::EaseInOutBounce(float t, const glm::vec3& b, const glm::vec3& c)
{
    return Eq::EaseInOutBounce(t, b, c);
}

glm::vec3 EasingUtils::Vector3::EaseOutInBounce(float t, const glm::vec3& b, const glm::vec3& c)
{
    return Eq::EaseOutInBounce(t, b, c);
}

const std::unordered_map<std::string, EasingUtils::Float::EaseFunction>& EasingUtils::Float::EaseByType()
{
    static const std::unordered_map<std::string, EaseFunction> table = {
        {"EaseNone", &EasingUtils::Float::EaseNone},
        {"EaseInQuad", &EasingUtils::Float::EaseInQuad},
        {"EaseOutQuad", &EasingUtils::Float::EaseOutQuad},
        {"EaseInOutQuad", &EasingUtils::Float::EaseInOutQuad},
        {"EaseOutInQuad", &EasingUtils::Float::EaseOutInQuad},
        {"EaseInCubic", &EasingUtils::Float::EaseInCubic},
        {"EaseOutCubic", &EasingUtils::Float::EaseOutCubic},
        {"EaseInOutCubic", &EasingUtils::Float::EaseInOutCubic},
        {"EaseOutInCubic", &EasingUtils::Float::EaseOutInCubic},
        {"EaseInQuart", &EasingUtils::Float::EaseInQuart},
        {"EaseOutQuart", &EasingUtils::Float::EaseOutQuart},
        {"EaseInOutQuart", &EasingUtils::Float::EaseInOutQuart},
        {"EaseOutInQuart", &EasingUtils::Float::EaseOutInQuart},
        {"EaseInQuint", &EasingUtils::Float::EaseInQuint},
        {"EaseOutQuint", &EasingUtils::Float::EaseOutQuint},
        {"EaseInOutQuint", &EasingUtils::Float::EaseInOutQuint},
        {"EaseOutInQuint", &EasingUtils::Float::EaseOutInQuint},
        {"EaseInSine", &EasingUtils::Float::EaseInSine},
        {"EaseOutSine", &EasingUtils::Float::EaseOutSine},
        {"EaseInOutSine", &EasingUtils::Float::EaseInOutSine},
        {"EaseOutInSine", &EasingUtils::Float::EaseOutInSine},
        {"EaseInExpo", &EasingUtils::Float::EaseInExpo},
        {"EaseOutExpo", &EasingUtils::Float::EaseOutExpo},
        {"EaseInOutExpo", &EasingUtils::Float::EaseInOutExpo},
        {"EaseOutInExpo", &EasingUtils::Float::EaseOutInExpo},
        {"EaseInCirc", &EasingUtils::Float::EaseInCirc},
        {"EaseOutCirc", &EasingUtils::Float::EaseOutCirc},
        {"EaseInOutCirc", &EasingUtils::Float::EaseInOutCirc},
        {"EaseOutInCirc", &EasingUtils::Float::EaseOutInCirc},
        {"EaseInElastic", &EasingUtils::Float::EaseInElastic},
        {"EaseOutElastic", &EasingUtils::Float::EaseOutElastic},
        {"EaseInOutElastic", &EasingUtils::Float::EaseInOutElastic},
        {"EaseOutInElastic", &EasingUtils::Float::EaseOutInElastic},
        {"EaseInBack", &EasingUtils::Float::EaseInBack},
        {"EaseOutBack", &EasingUtils::Float::EaseOutBack},
        {"EaseInOutBack", &EasingUtils::Float::EaseInOutBack},
        {"EaseOutInBack", &EasingUtils::Float::EaseOutInBack},
        {"EaseInBounce", &EasingUtils::Float::EaseInBounce},
        {"EaseOutBounce", &EasingUtils::Float::EaseOutBounce},
        {"EaseInOutBounce", &EasingUtils::Float::EaseInOutBounce},
        {"EaseOutInBounce", &EasingUtils::Float::EaseOutInBounce}};
    return table;
}

const std::unordered_map<std::string, EasingUtils::Vector3::EaseFunction>& EasingUtils::Vector3::EaseByType()
{
    static const std::unordered_map<std::string, EaseFunction> table = {
        {"EaseNone", &EasingUtils::Vector3::EaseNone},
        {"EaseInQuad", &EasingUtils::Vector3::EaseInQuad},
        {"EaseOutQuad", &EasingUtils::Vector3::EaseOutQuad},
        {"EaseInOutQuad", &EasingUtils::Vector3::EaseInOutQuad},
        {"EaseOutInQuad", &EasingUtils::Vector3::EaseOutInQuad},
        {"EaseInCubic", &EasingUtils::Vector3::EaseInCubic},
        {"EaseOutCubic", &EasingUtils::Vector3::EaseOutCubic},
        {"EaseInOutCubic", &EasingUtils::Vector3::EaseInOutCubic},
        {"EaseOutInCubic", &EasingUtils::Vector3::EaseOutInCubic},
        {"EaseInQuart", &EasingUtils::Vector3::EaseInQuart},
        {"EaseOutQuart", &EasingUtils::Vector3::EaseOutQuart},
        {"EaseInOutQuart", &EasingUtils::Vector3::EaseInOutQuart},
        {"EaseOutInQuart", &EasingUtils::Vector3::EaseOutInQuart},
        {"EaseInQuint", &EasingUtils::Vector3::EaseInQuint},
        {"EaseOutQuint", &EasingUtils::Vector3::EaseOutQuint},
        {"EaseInOutQuint", &EasingUtils::Vector3::EaseInOutQuint},
        {"EaseOutInQuint", &EasingUtils::Vector3::EaseOutInQuint},
        {"EaseInSine", &EasingUtils::Vector3::EaseInSine},
        {"EaseOutSine", &EasingUtils::Vector3::EaseOutSine},
        {"EaseInOutSine", &EasingUtils::Vector3::EaseInOutSine},
        {"EaseOutInSine", &EasingUtils::Vector3::EaseOutInSine},
        {"EaseInExpo", &EasingUtils::Vector3::EaseInExpo},
        {"EaseOutExpo", &EasingUtils::Vector3::EaseOutExpo},
        {"EaseInOutExpo", &EasingUtils::Vector3::EaseInOutExpo},
        {"EaseOutInExpo", &EasingUtils::Vector3::EaseOutInExpo},
        {"EaseInCirc", &EasingUtils::Vector3::EaseInCirc},
        {"EaseOutCirc", &EasingUtils::Vector3::EaseOutCirc},
        {"EaseInOutCirc", &EasingUtils::Vector3::EaseInOutCirc},
        {"EaseOutInCirc", &EasingUtils::Vector3::EaseOutInCirc},
        {"EaseInBack", &EasingUtils::Vector3::EaseInBack},
        {"EaseOutBack", &EasingUtils::Vector3::EaseOutBack},
        {"EaseInOutBack", &EasingUtils::Vector3::EaseInOutBack},
        {"EaseOutInBack", &EasingUtils::Vector3::EaseOutInBack},
        {"EaseInBounce", &EasingUtils::Vector3::EaseInBounce},
        {"EaseOutBounce", &EasingUtils::Vector3::EaseOutBounce},
        {"EaseInOutBounce", &EasingUtils::Vector3::EaseInOutBounce},
        {"EaseOutInBounce", &EasingUtils::Vector3::EaseOutInBounce}};
    return table;
}

float EasingUtils::Tween(float source, float target, float t, Float::EaseFunction func)
{
    return func(t, source, target - source);
}

float EasingUtils::Tween(float source, float target, float elapsedTime, float totalTime, Float::EaseFunction func)
{
    return Tween(source, target, std::min(elapsedTime, totalTime) / totalTime, func);
}

glm::vec3 EasingUtils::Tween(const glm::vec3& source, const glm::vec3& target, float t, Vector3::EaseFunction func)
{
    return func(t, source, target - source);
}

glm::vec3 EasingUtils::Tween(const glm::vec3& source, const glm::vec3& target, float elapsedTime, float totalTime,
                             Vector3::EaseFunction func)
{
    return Tween(source, target, std::min(elapsedTime, totalTime) / totalTime, func);
}

const char* EasingUtils::Name(EaseType type)
{
    auto i = static_cast<int>(type);
    return i >= 0 && i < static_cast<int>(std::size(Names)) ? Names[i] : "";
}

} // namespace Game::Utils
