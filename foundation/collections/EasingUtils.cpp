/*
 * Computes easing curves for floats and glm::vec3 from one set of templates, so both kinds of
 * value follow the same equations. EASE_EQUATIONS is the master list: it is expanded into the name
 * array, the public forwarding functions and the lookup tables, and its order must match EaseType
 * because Name indexes the array by enum value. Tween turns source and target into start and
 * change, then calls the chosen public function, which forwards to its Eq template. The shared
 * data is constant: the name array and two tables built on first use.
 */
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
    // Rounded to float, so cos(HalfPi) is tiny rather than zero and EaseInSine ends within
    // rounding of b + c.
    static constexpr float HalfPi = 1.5707964f;
    static constexpr float Pi = 3.1415927f;
    static constexpr float TwoPi = 6.2831855f;
    // Sets how far the Back curves overshoot: with this value EaseInBack dips to about b - 0.1c
    // near t = 0.42.
    static constexpr float BackS = 1.70158f;
    // Larger than BackS because EaseInOutBack scales each half by c / 2: its dip of about 0.2 is
    // halved and so also comes to about 0.1c.
    static constexpr float BackS2 = 2.5949094f;

    // Both arguments are float, so std::pow stays in 32 bits. A double result would not combine
    // with glm::vec3, whose scalar operators expect the component type.
    static float Pow2(float x) { return std::pow(2.0f, x); }

    template <typename V> static V EaseNone(float t, V b, V c) { return c * t + b; }

    template <typename V> static V EaseInQuad(float t, V b, V c) { return c * (t * t) + b; }
    // t * (t - 2) runs from 0 to -1, so negating c gives a rise that slows to a stop at t = 1; t =
    // 0.5 gives b + 0.75c.
    template <typename V> static V EaseOutQuad(float t, V b, V c) { return -c * (t * (t - 2.0f)) + b; }
    template <typename V> static V EaseInOutQuad(float t, V b, V c)
    {
        // u runs from 0 to 2, so each half of the time spans one unit. The InOut curves below
        // split time the same way, except Sine and Bounce.
        float u = 2.0f * t;
        if (u < 1.0f)
            return c / 2.0f * (u * u) + b;
        // At u = 1 the bracket is -1, which gives b + c / 2, the value the first half ends on.
        return -c / 2.0f * ((u - 1.0f) * (u - 3.0f) - 1.0f) + b;
    }

    template <typename V> static V EaseInCubic(float t, V b, V c) { return c * (t * t * t) + b; }
    template <typename V> static V EaseOutCubic(float t, V b, V c)
    {
        // s runs from -1 to 0. An odd power keeps its minus sign, so adding 1 lifts the curve into
        // 0..1: t = 0.5 gives 1 - 0.125 = 0.875 of c.
        float s = t - 1.0f;
        return c * (s * s * s + 1.0f) + b;
    }
    template <typename V> static V EaseInOutCubic(float t, V b, V c)
    {
        float u = 2.0f * t;
        if (u < 1.0f)
            return c / 2.0f * (u * u * u) + b;
        // The + 2 below makes the bracket 1 at the midpoint (s = -1) and 2 at the end (s = 0), so
        // the halves join at b + c / 2.
        float s = u - 2.0f;
        return c / 2.0f * (s * s * s + 2.0f) + b;
    }

    template <typename V> static V EaseInQuart(float t, V b, V c) { return c * (t * t * t * t) + b; }
    template <typename V> static V EaseOutQuart(float t, V b, V c)
    {
        float s = t - 1.0f;
        // An even power loses the sign of s, so unlike the cubic the bracket runs from 0 down to
        // -1 and c must be negated. t = 0.5 gives 0.9375 of c.
        return -c * (s * s * s * s - 1.0f) + b;
    }
    template <typename V> static V EaseInOutQuart(float t, V b, V c)
    {
        float u = 2.0f * t;
        if (u < 1.0f)
            return c / 2.0f * (u * u * u * u) + b;
        float s = u - 2.0f;
        // The bracket goes from -1 at the midpoint to -2 at the end, hence -c. t = 0.75 gives s =
        // -0.5 and b + 0.96875c.
        return -c / 2.0f * (s * s * s * s - 2.0f) + b;
    }

    template <typename V> static V EaseInQuint(float t, V b, V c) { return c * (t * t * t * t * t) + b; }
    template <typename V> static V EaseOutQuint(float t, V b, V c)
    {
        float s = t - 1.0f;
        // Odd power again, so the signs are those of EaseOutCubic, not EaseOutQuart.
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

    // The cosine falls from 1 to about 0, so -c * cos + c climbs from 0 to c; t = 0.5 gives about
    // 0.293 of c.
    template <typename V> static V EaseInSine(float t, V b, V c) { return -c * std::cos(t * HalfPi) + c + b; }
    template <typename V> static V EaseOutSine(float t, V b, V c) { return c * std::sin(t * HalfPi) + b; }
    template <typename V> static V EaseInOutSine(float t, V b, V c)
    {
        // cos(Pi * t) goes from 1 to -1 over the whole time, so one expression covers both halves
        // without a branch.
        return -c / 2.0f * (std::cos(Pi * t) - 1.0f) + b;
    }

    template <typename V> static V EaseInExpo(float t, V b, V c)
    {
        if (t == 0.0f)
            return b;
        // 2^-10 is about 0.00098, so taking off 0.001c brings the curve close to b just after the
        // start; the test above returns b itself at t = 0.
        return c * Pow2(10.0f * (t - 1.0f)) + b - c * 0.001f;
    }
    template <typename V> static V EaseOutExpo(float t, V b, V c)
    {
        if (t == 1.0f)
            return b + c;
        // 1 - 2^(-10t) only reaches about 0.99902 as t nears 1. The factor 1.001 lifts that to
        // about 1.00002, and the test above returns b + c at the end itself.
        return c * 1.001f * (1.0f - Pow2(-10.0f * t)) + b;
    }
    template <typename V> static V EaseInOutExpo(float t, V b, V c)
    {
        // The power terms never reach 0, so both ends are returned directly. A t that misses 0 or
        // 1 by rounding takes the formulas, which come within about 0.00002c of the ends.
        if (t == 0.0f)
            return b;
        if (t == 1.0f)
            return b + c;
        float u = 2.0f * t;
        if (u < 1.0f)
            return c / 2.0f * Pow2(10.0f * (u - 1.0f)) + b - c * 0.0005f;
        return c * 1.0005f / 2.0f * (2.0f - Pow2(-10.0f * (u - 1.0f))) + b;
    }

    // Needs t between -1 and 1: beyond that the root is of a negative number and the result is
    // NaN. t = 0.6 gives 1 - 0.8 = 0.2 of c.
    template <typename V> static V EaseInCirc(float t, V b, V c) { return -c * (std::sqrt(1.0f - t * t) - 1.0f) + b; }
    template <typename V> static V EaseOutCirc(float t, V b, V c)
    {
        // The shift moves the usable range of t to 0..2; t = 0.4 gives s = -0.6 and 0.8 of c.
        float s = t - 1.0f;
        return c * std::sqrt(1.0f - s * s) + b;
    }
    template <typename V> static V EaseInOutCirc(float t, V b, V c)
    {
        float u = 2.0f * t;
        if (u < 1.0f)
            return -c / 2.0f * (std::sqrt(1.0f - u * u) - 1.0f) + b;
        // t = 0.7 gives u = 1.4, s = -0.6 and (0.8 + 1) / 2 = 0.9 of c, the mirror of t = 0.3,
        // which gives 0.1.
        float s = u - 2.0f;
        return c / 2.0f * (std::sqrt(1.0f - s * s) + 1.0f) + b;
    }

    template <typename V> static V EaseInElastic(float t, V b, V c)
    {
        // The wave formula gives about b - 0.0005c here, so the start is returned directly.
        if (t == 0.0f)
            return b;
        if (t == 1.0f)
            return b + c;
        // 0.3 is the period of the wave and 0.075 a quarter of it. At t = 1 the angle is minus a
        // quarter turn, its sine is -1, and -c turns that into c.
        return -c * (Pow2(10.0f * (t - 1.0f)) * std::sin((t - 1.0f - 0.075f) * TwoPi / 0.3f)) + b;
    }
    template <typename V> static V EaseOutElastic(float t, V b, V c)
    {
        if (t == 0.0f)
            return b;
        if (t == 1.0f)
            return b + c;
        // At t = 0 the sine is -1, so the wave cancels the added c and leaves b. The curve passes
        // its target before settling: t = 0.15 gives about b + 1.354c.
        return c * (Pow2(-10.0f * t) * std::sin((t - 0.075f) * TwoPi / 0.3f)) + c + b;
    }
    template <typename V> static V EaseInOutElastic(float t, V b, V c)
    {
        if (t == 0.0f)
            return b;
        float u = 2.0f * t;
        // Doubling a float is exact here, so this holds just when t is 1.
        if (u == 2.0f)
            return b + c;
        // Time measured from the midpoint: -1..0 in the first half, 0..1 in the second.
        float v = u - 1.0f;
        if (u < 1.0f)
            return c * (-0.5f * Pow2(10.0f * v) * std::sin((v - 0.1125f) * TwoPi / 0.45f)) + b;
        // The shift 0.1125 is a quarter of the period 0.45, so at v = 0 the sine is -1 in both
        // halves: one gives 0.5c, the other -0.5c + c, and they join.
        return c * (0.5f * Pow2(-10.0f * v) * std::sin((v - 0.1125f) * TwoPi / 0.45f)) + c + b;
    }

    template <typename V> static V EaseInBack(float t, V b, V c)
    {
        // The bracket is negative until t is about 0.63, so up to there the value moves away from
        // the target.
        return c * (t * t * ((BackS + 1.0f) * t - BackS)) + b;
    }
    template <typename V> static V EaseOutBack(float t, V b, V c)
    {
        float s = t - 1.0f;
        // EaseInBack mirrored: the overshoot comes near the end, and t = 0.5 already gives about b
        // + 1.088c.
        return c * (s * s * ((BackS + 1.0f) * s + BackS) + 1.0f) + b;
    }
    template <typename V> static V EaseInOutBack(float t, V b, V c)
    {
        float u = 2.0f * t;
        if (u < 1.0f)
            return c / 2.0f * (u * u * ((BackS2 + 1.0f) * u - BackS2)) + b;
        float s = u - 2.0f;
        // At s = -1 the constants cancel to leave 1 in the bracket, so this half starts from b + c
        // / 2.
        return c / 2.0f * (s * s * ((BackS2 + 1.0f) * s + BackS2) + 2.0f) + b;
    }

    template <typename V> static V EaseOutBounce(float t, V b, V c)
    {
        // 2.75 squared, so the first arc k * t * t reaches 1 at t = 1 / 2.75, where the next
        // branch takes over.
        constexpr float k = 7.5625f;
        if (t < 1.0f / 2.75f)
            return c * (k * t * t) + b;
        if (t < 2.0f / 2.75f) {
            // Each later arc is a parabola around its own lowest point. This one is 0.5 / 2.75
            // wide on either side, where k * s * s is 0.25 and tops 0.75 up to 1; t = 0.5 gives
            // 0.765625 of c.
            float s = t - 1.5f / 2.75f;
            return c * (k * s * s + 0.75f) + b;
        }
        if (t < 2.5f / 2.75f) {
            // Half as wide as the arc before, so it rises by 0.0625 and needs the base 0.9375.
            // Changing a centre, limit or base alone would make the value jump.
            float s = t - 2.25f / 2.75f;
            return c * (k * s * s + 0.9375f) + b;
        }
        // Last arc: at t = 1 it adds 0.015625 to 0.984375 and lands on the target.
        float s = t - 2.625f / 2.75f;
        return c * (k * s * s + 0.984375f) + b;
    }
    // Runs EaseOutBounce backwards and subtracts it from c. The inner call starts at V{}, so it
    // returns a distance alone and b is added once; t = 0.5 gives 1 - 0.765625 = 0.234375 of c.
    template <typename V> static V EaseInBounce(float t, V b, V c) { return c - EaseOutBounce(1.0f - t, V{}, c) + b; }
    template <typename V> static V EaseInOutBounce(float t, V b, V c)
    {
        // Starting the inner call from V{} keeps b out of the halving.
        if (t < 0.5f)
            return EaseInBounce(2.0f * t, V{}, c) * 0.5f + b;
        return EaseOutBounce(2.0f * t - 1.0f, V{}, c) * 0.5f + c * 0.5f + b;
    }

    // The first half runs Out over half the change, the second half In over the rest.
    template <typename V, V (*Out)(float, V, V), V (*In)(float, V, V)> static V OutIn(float t, V b, V c)
    {
        // Both functions receive c / 2, and In starts from b + c / 2, where Out finished. With
        // Quad, t = 0.25 gives 0.375 of c and t = 0.75 gives 0.625.
        return t < 0.5f ? Out(2.0f * t, b, c / 2.0f) : In(2.0f * t - 1.0f, b + c / 2.0f, c / 2.0f);
    }
// The curves are passed as template arguments, so each family's Out and In must keep the by-value
// signature V(float, V, V) that OutIn names.
#define EASE_OUT_IN(family)                                                                                            \
    template <typename V> static V EaseOutIn##family(float t, V b, V c)                                                \
    {                                                                                                                  \
        return OutIn<V, EaseOut##family<V>, EaseIn##family<V>>(t, b, c);                                               \
    }
    EASE_OUT_IN(Quad)
    EASE_OUT_IN(Cubic)
    EASE_OUT_IN(Quart)
    EASE_OUT_IN(Quint)
    EASE_OUT_IN(Sine)
    EASE_OUT_IN(Expo)
    EASE_OUT_IN(Circ)
    EASE_OUT_IN(Elastic)
    EASE_OUT_IN(Back)
    EASE_OUT_IN(Bounce)
#undef EASE_OUT_IN
};

// Every equation in the order of EaseType: X for those that have a vector form, Elastic for the
// four Elastic ones, which have not.
// clang-format off
#define EASE_EQUATIONS(X, Elastic)                                                                                     \
    X(EaseNone)                                                                                                        \
    X(EaseInQuad)                                                                                                      \
    X(EaseOutQuad)                                                                                                     \
    X(EaseInOutQuad)                                                                                                   \
    X(EaseOutInQuad)                                                                                                   \
    X(EaseInCubic)                                                                                                     \
    X(EaseOutCubic)                                                                                                    \
    X(EaseInOutCubic)                                                                                                  \
    X(EaseOutInCubic)                                                                                                  \
    X(EaseInQuart)                                                                                                     \
    X(EaseOutQuart)                                                                                                    \
    X(EaseInOutQuart)                                                                                                  \
    X(EaseOutInQuart)                                                                                                  \
    X(EaseInQuint)                                                                                                     \
    X(EaseOutQuint)                                                                                                    \
    X(EaseInOutQuint)                                                                                                  \
    X(EaseOutInQuint)                                                                                                  \
    X(EaseInSine)                                                                                                      \
    X(EaseOutSine)                                                                                                     \
    X(EaseInOutSine)                                                                                                   \
    X(EaseOutInSine)                                                                                                   \
    X(EaseInExpo)                                                                                                      \
    X(EaseOutExpo)                                                                                                     \
    X(EaseInOutExpo)                                                                                                   \
    X(EaseOutInExpo)                                                                                                   \
    X(EaseInCirc)                                                                                                      \
    X(EaseOutCirc)                                                                                                     \
    X(EaseInOutCirc)                                                                                                   \
    X(EaseOutInCirc)                                                                                                   \
    Elastic(EaseInElastic)                                                                                             \
    Elastic(EaseOutElastic)                                                                                            \
    Elastic(EaseInOutElastic)                                                                                          \
    Elastic(EaseOutInElastic)                                                                                          \
    X(EaseInBack)                                                                                                      \
    X(EaseOutBack)                                                                                                     \
    X(EaseInOutBack)                                                                                                   \
    X(EaseOutInBack)                                                                                                   \
    X(EaseInBounce)                                                                                                    \
    X(EaseOutBounce)                                                                                                   \
    X(EaseInOutBounce)                                                                                                 \
    X(EaseOutInBounce)
// clang-format on
#define EASE_NOTHING(name)

#define EASE_NAME(name) #name,
// Passing EASE_NAME for both parameters keeps the Elastic names in. Leaving them out would shift
// Back and Bounce away from their enum values.
const char* const Names[] = {EASE_EQUATIONS(EASE_NAME, EASE_NAME)};
#undef EASE_NAME

} // namespace

// V is deduced as float from b and c.
#define EASE_FLOAT(name)                                                                                               \
    float EasingUtils::Float::name(float t, float b, float c)                                                          \
    {                                                                                                                  \
        return Eq::name(t, b, c);                                                                                      \
    }
#define EASE_VECTOR(name)                                                                                              \
    glm::vec3 EasingUtils::Vector3::name(float t, const glm::vec3& b, const glm::vec3& c)                              \
    {                                                                                                                  \
        return Eq::name(t, b, c);                                                                                      \
    }
// The float pass gives both parameters the same macro and defines all 41 curves; the vector pass
// gives Elastic an empty one and defines 37. A listed name must also be declared in the header, or
// these definitions do not compile.
EASE_EQUATIONS(EASE_FLOAT, EASE_FLOAT)
EASE_EQUATIONS(EASE_VECTOR, EASE_NOTHING)
#undef EASE_FLOAT
#undef EASE_VECTOR

const std::unordered_map<std::string, EasingUtils::Float::EaseFunction>& EasingUtils::Float::EaseByType()
{
#define EASE_ENTRY(name) {#name, &EasingUtils::Float::name},
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The keys are the same texts that Name returns.
    static const std::unordered_map<std::string, EaseFunction> table = {EASE_EQUATIONS(EASE_ENTRY, EASE_ENTRY)};
#undef EASE_ENTRY
    return table;
}

const std::unordered_map<std::string, EasingUtils::Vector3::EaseFunction>& EasingUtils::Vector3::EaseByType()
{
#define EASE_ENTRY(name) {#name, &EasingUtils::Vector3::name},
    // EASE_NOTHING drops the Elastic entries, for which Vector3 has no function to point at.
    static const std::unordered_map<std::string, EaseFunction> table = {EASE_EQUATIONS(EASE_ENTRY, EASE_NOTHING)};
#undef EASE_ENTRY
    return table;
}

float EasingUtils::Tween(float source, float target, float t, Float::EaseFunction func)
{
    // The curves take a change, not an end value, hence the subtraction. func is called without a
    // check, so it must not be null.
    return func(t, source, target - source);
}

float EasingUtils::Tween(float source, float target, float elapsedTime, float totalTime, Float::EaseFunction func)
{
    // The limit is applied before dividing, so late times give x / x = 1 and meet the t == 1 tests
    // of Expo and Elastic. There is no lower limit: a negative elapsedTime reaches func as a
    // negative t.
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
    // Any int can be cast to the enum, so both bounds are tested before indexing: 5 gives
    // "EaseInCubic", while 41 or -1 gets the fallback literal.
    return i >= 0 && i < static_cast<int>(std::size(Names)) ? Names[i] : "";
}

} // namespace Game::Utils
