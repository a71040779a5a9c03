/*
 * Gives callers three ways to reach a curve: a direct call, a lookup by name in an EaseByType
 * table, and a function pointer handed to Tween. Tween takes a source and a target and derives the
 * b and c that the curves expect, so its callers need not work out the change. Float and Vector3
 * offer matching sets apart from the Elastic family, which exists for floats alone. Everything is
 * static, so no object has to be created.
 */
#pragma once
// Easing equations in normalised time (0 at the start, 1 at the end) for floats and vectors.
// t: time, b: start value, c: change (target - start). t is not clamped.
#include <string>
#include <unordered_map>

#include <glm/vec3.hpp>

namespace Game::Utils {

class EasingUtils
{
public:
    // The values are positions in the name array behind Name, so they must run from 0 without gaps
    // in the array's order. A new curve goes at the same place here and in the equation list of
    // the .cpp; a mismatch gives wrong names from that point on.
    enum class EaseType
    {
        EaseNone = 0,
        EaseInQuad = 1,
        EaseOutQuad = 2,
        EaseInOutQuad = 3,
        // The OutIn kinds slow down towards the midpoint and speed up away from it, the reverse of
        // InOut.
        EaseOutInQuad = 4,
        EaseInCubic = 5,
        EaseOutCubic = 6,
        EaseInOutCubic = 7,
        EaseOutInCubic = 8,
        EaseInQuart = 9,
        EaseOutQuart = 10,
        EaseInOutQuart = 11,
        EaseOutInQuart = 12,
        EaseInQuint = 13,
        EaseOutQuint = 14,
        EaseInOutQuint = 15,
        EaseOutInQuint = 16,
        EaseInSine = 17,
        EaseOutSine = 18,
        EaseInOutSine = 19,
        EaseOutInSine = 20,
        EaseInExpo = 21,
        EaseOutExpo = 22,
        EaseInOutExpo = 23,
        EaseOutInExpo = 24,
        EaseInCirc = 25,
        EaseOutCirc = 26,
        EaseInOutCirc = 27,
        EaseOutInCirc = 28,
        // The four Elastic values have no vector function: their names are found in the Float
        // table but not in the Vector3 one.
        EaseInElastic = 29,
        EaseOutElastic = 30,
        EaseInOutElastic = 31,
        EaseOutInElastic = 32,
        // Back curves leave the span between start and target, as Elastic ones do, so a value that
        // must stay in a range needs its own limit.
        EaseInBack = 33,
        EaseOutBack = 34,
        EaseInOutBack = 35,
        EaseOutInBack = 36,
        // Bounce curves touch one end several times but, apart from rounding, do not pass it while
        // t is in 0..1.
        EaseInBounce = 37,
        EaseOutBounce = 38,
        EaseInOutBounce = 39,
        EaseOutInBounce = 40,
    };

    // Each curve has the signature of EaseFunction, so its address can be handed to Tween or kept
    // by the caller.
    class Float
    {
    public:
        using EaseFunction = float (*)(float t, float b, float c);
        // Every equation by its type's name; at() on a missing name throws std::out_of_range.
        static const std::unordered_map<std::string, EaseFunction>& EaseByType();

        static float EaseNone(float t, float b, float c);
        static float EaseInQuad(float t, float b, float c);
        static float EaseOutQuad(float t, float b, float c);
        // t = 0.25 gives b + 0.125c and t = 0.75 gives b + 0.875c; the halves mirror each other
        // around b + c / 2.
        static float EaseInOutQuad(float t, float b, float c);
        static float EaseOutInQuad(float t, float b, float c);
        static float EaseInCubic(float t, float b, float c);
        static float EaseOutCubic(float t, float b, float c);
        static float EaseInOutCubic(float t, float b, float c);
        static float EaseOutInCubic(float t, float b, float c);
        static float EaseInQuart(float t, float b, float c);
        static float EaseOutQuart(float t, float b, float c);
        static float EaseInOutQuart(float t, float b, float c);
        static float EaseOutInQuart(float t, float b, float c);
        static float EaseInQuint(float t, float b, float c);
        static float EaseOutQuint(float t, float b, float c);
        static float EaseInOutQuint(float t, float b, float c);
        static float EaseOutInQuint(float t, float b, float c);
        static float EaseInSine(float t, float b, float c);
        static float EaseOutSine(float t, float b, float c);
        static float EaseInOutSine(float t, float b, float c);
        static float EaseOutInSine(float t, float b, float c);
        // Tests for t being 0 in order to return b itself, so a start time that is only nearly 0
        // gives a value slightly off b.
        static float EaseInExpo(float t, float b, float c);
        static float EaseOutExpo(float t, float b, float c);
        static float EaseInOutExpo(float t, float b, float c);
        static float EaseOutInExpo(float t, float b, float c);
        // With t above 1 this returns NaN, because the circle has no point there; limit t first if
        // it can run over.
        static float EaseInCirc(float t, float b, float c);
        static float EaseOutCirc(float t, float b, float c);
        static float EaseInOutCirc(float t, float b, float c);
        static float EaseOutInCirc(float t, float b, float c);
        static float EaseInElastic(float t, float b, float c);
        // Swings past b + c early on, to about b + 1.354c at t = 0.15, then settles.
        static float EaseOutElastic(float t, float b, float c);
        static float EaseInOutElastic(float t, float b, float c);
        static float EaseOutInElastic(float t, float b, float c);
        static float EaseInBack(float t, float b, float c);
        static float EaseOutBack(float t, float b, float c);
        static float EaseInOutBack(float t, float b, float c);
        static float EaseOutInBack(float t, float b, float c);
        static float EaseInBounce(float t, float b, float c);
        static float EaseOutBounce(float t, float b, float c);
        static float EaseInOutBounce(float t, float b, float c);
        static float EaseOutInBounce(float t, float b, float c);
    };

    // The same equations on vectors (no Elastic ones).
    class Vector3
    {
    public:
        using EaseFunction = glm::vec3 (*)(float t, const glm::vec3& b, const glm::vec3& c);
        // Holds 37 entries against 41 for floats. Use find() when the name may be an Elastic one
        // or comes from data, since at() throws for a missing key.
        static const std::unordered_map<std::string, EaseFunction>& EaseByType();

        static glm::vec3 EaseNone(float t, const glm::vec3& b, const glm::vec3& c);
        // One t drives all components, each with its own start and change: b = (0, 0, 0), c = (4,
        // 8, 0) and t = 0.5 give (1, 2, 0).
        static glm::vec3 EaseInQuad(float t, const glm::vec3& b, const glm::vec3& c);
        static glm::vec3 EaseOutQuad(float t, const glm::vec3& b, const glm::vec3& c);
        static glm::vec3 EaseInOutQuad(float t, const glm::vec3& b, const glm::vec3& c);
        static glm::vec3 EaseOutInQuad(float t, const glm::vec3& b, const glm::vec3& c);
        static glm::vec3 EaseInCubic(float t, const glm::vec3& b, const glm::vec3& c);
        static glm::vec3 EaseOutCubic(float t, const glm::vec3& b, const glm::vec3& c);
        static glm::vec3 EaseInOutCubic(float t, const glm::vec3& b, const glm::vec3& c);
        static glm::vec3 EaseOutInCubic(float t, const glm::vec3& b, const glm::vec3& c);
        static glm::vec3 EaseInQuart(float t, const glm::vec3& b, const glm::vec3& c);
        static glm::vec3 EaseOutQuart(float t, const glm::vec3& b, const glm::vec3& c);
        static glm::vec3 EaseInOutQuart(float t, const glm::vec3& b, const glm::vec3& c);
        static glm::vec3 EaseOutInQuart(float t, const glm::vec3& b, const glm::vec3& c);
        static glm::vec3 EaseInQuint(float t, const glm::vec3& b, const glm::vec3& c);
        static glm::vec3 EaseOutQuint(float t, const glm::vec3& b, const glm::vec3& c);
        static glm::vec3 EaseInOutQuint(float t, const glm::vec3& b, const glm::vec3& c);
        static glm::vec3 EaseOutInQuint(float t, const glm::vec3& b, const glm::vec3& c);
        static glm::vec3 EaseInSine(float t, const glm::vec3& b, const glm::vec3& c);
        static glm::vec3 EaseOutSine(float t, const glm::vec3& b, const glm::vec3& c);
        static glm::vec3 EaseInOutSine(float t, const glm::vec3& b, const glm::vec3& c);
        static glm::vec3 EaseOutInSine(float t, const glm::vec3& b, const glm::vec3& c);
        static glm::vec3 EaseInExpo(float t, const glm::vec3& b, const glm::vec3& c);
        static glm::vec3 EaseOutExpo(float t, const glm::vec3& b, const glm::vec3& c);
        static glm::vec3 EaseInOutExpo(float t, const glm::vec3& b, const glm::vec3& c);
        static glm::vec3 EaseOutInExpo(float t, const glm::vec3& b, const glm::vec3& c);
        static glm::vec3 EaseInCirc(float t, const glm::vec3& b, const glm::vec3& c);
        static glm::vec3 EaseOutCirc(float t, const glm::vec3& b, const glm::vec3& c);
        static glm::vec3 EaseInOutCirc(float t, const glm::vec3& b, const glm::vec3& c);
        static glm::vec3 EaseOutInCirc(float t, const glm::vec3& b, const glm::vec3& c);
        // Overshoot applies to each component in proportion to its change, so the point stays on
        // the straight line through start and target.
        static glm::vec3 EaseInBack(float t, const glm::vec3& b, const glm::vec3& c);
        static glm::vec3 EaseOutBack(float t, const glm::vec3& b, const glm::vec3& c);
        static glm::vec3 EaseInOutBack(float t, const glm::vec3& b, const glm::vec3& c);
        static glm::vec3 EaseOutInBack(float t, const glm::vec3& b, const glm::vec3& c);
        static glm::vec3 EaseInBounce(float t, const glm::vec3& b, const glm::vec3& c);
        static glm::vec3 EaseOutBounce(float t, const glm::vec3& b, const glm::vec3& c);
        static glm::vec3 EaseInOutBounce(float t, const glm::vec3& b, const glm::vec3& c);
        static glm::vec3 EaseOutInBounce(float t, const glm::vec3& b, const glm::vec3& c);
    };

    // Passes t on as it is: source 10, target 20 and t = 0.5 with EaseInQuad give 12.5. func must
    // not be null.
    static float Tween(float source, float target, float t, Float::EaseFunction func);
    // Time past the end counts as the end; totalTime must be positive.
    static float Tween(float source, float target, float elapsedTime, float totalTime, Float::EaseFunction func);
    static glm::vec3 Tween(const glm::vec3& source, const glm::vec3& target, float t, Vector3::EaseFunction func);
    // With totalTime 2, an elapsedTime of 0.5 becomes t = 0.25 and one of 3 becomes t = 1.
    // Negative times are not raised to 0.
    static glm::vec3 Tween(const glm::vec3& source, const glm::vec3& target, float elapsedTime, float totalTime,
                           Vector3::EaseFunction func);

    // The text equals the EaseByType key of the same curve, so it links an EaseType to its
    // function. It points to static storage and must not be freed.
    static const char* Name(EaseType type);
};

} // namespace Game::Utils
