#pragma once
// Named eases in normalised time: Evaluate(ease, 0) is 0 and Evaluate(ease, 1) is 1 for every ease but
// Punch, which shakes about 0 and comes back to 0. Elastic and Back overshoot.
#include <string>
#include <vector>

namespace Engine {

enum class Ease
{
    // In the order of the task data's ease kinds (0..31).
    Linear,
    SineIn,
    SineOut,
    SineInOut,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    QuartIn,
    QuartOut,
    QuartInOut,
    QuintIn,
    QuintOut,
    QuintInOut,
    ExpoIn,
    ExpoOut,
    ExpoInOut,
    CircIn,
    CircOut,
    CircInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
    Punch,
    BackIn,
    BackOut,
    BackInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
    // The out-then-in halves.
    SineOutIn,
    QuadOutIn,
    CubicOutIn,
    QuartOutIn,
    QuintOutIn,
    ExpoOutIn,
    CircOutIn,
    ElasticOutIn,
    BackOutIn,
    BounceOutIn,
};

class Easing
{
public:
    static float Evaluate(Ease ease, float t);
    // "QuadIn" style names, and the foundation's "EaseInQuad" style names ("EaseNone" is Linear).
    static bool TryParse(const std::string& name, Ease& ease);
    static const char* Name(Ease ease);
    static const std::vector<Ease>& All();
};

} // namespace Engine
