/*
 * Maps an ease and a time from 0 to 1 to a progress value. Nearly every curve is stored only as
 * its in-form; the out, in-out and out-in forms are made from it by mirroring and halving time.
 * One family table drives both evaluation, which searches it for the ease, and the name tables,
 * which are built from it on first use. Linear and Punch belong to no family and are handled
 * apart.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <unordered_map>

namespace Engine {

namespace {
constexpr float kPi = 3.14159265358979f;

float BounceOut(float t)
{
    // n is d squared, so the first arc reaches 1 at t = 1/d. The later arcs are centred on 1.5/d,
    // 2.25/d and 2.625/d, and their offsets make neighbours meet at 1: at t = 2/d the second gives
    // 0.25 + 0.75.
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d)
        return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float In(Ease e, float t);
float Out(Ease e, float t);

// The in-curve of a family, by its "In" member.
float In(Ease e, float t)
{
    switch (e) {
    case Ease::SineIn:
        return 1 - std::cos(t * kPi / 2);
    case Ease::QuadIn:
        return t * t;
    case Ease::CubicIn:
        return t * t * t;
    case Ease::QuartIn:
        return t * t * t * t;
    case Ease::QuintIn:
        return t * t * t * t * t;
    case Ease::ExpoIn:
        // The power alone would give about 0.001 at t = 0, so the start is pinned to 0.
        return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
    case Ease::CircIn:
        // For t above 1 the root would be of a negative number and give NaN.
        return 1 - std::sqrt(std::fmax(0.0f, 1 - t * t));
    case Ease::ElasticIn: {
        if (t <= 0 || t >= 1)
            return t <= 0 ? 0.0f : 1.0f;
        // s is a quarter of the period p, which puts the sine on its peak at t = 1, so the curve
        // meets 1 there.
        const float p = 0.3f, s = p / 4;
        return -std::pow(2.0f, 10 * (t - 1)) * std::sin((t - 1 - s) * (2 * kPi) / p);
    }
    case Ease::BackIn: {
        const float s = 1.70158f;
        // Negative until t is about 0.63, with a low point near -0.1: this is the pull back.
        return t * t * ((s + 1) * t - s);
    }
    case Ease::BounceIn:
        return 1 - BounceOut(1 - t);
    default:
        return t;
    }
}

float Out(Ease inMember, float t)
{
    // The in-curve turned by half a turn: for QuadIn at 0.25 this is 1 - 0.75 * 0.75 = 0.4375.
    return 1 - In(inMember, 1 - t);
}

// Each half runs a whole curve at double speed and half height. With QuadIn, 0.25 gives 0.125 and
// 0.75 gives 0.875.
float InOut(Ease inMember, float t)
{
    return t < 0.5f ? In(inMember, t * 2) * 0.5f : 0.5f + Out(inMember, t * 2 - 1) * 0.5f;
}

float OutIn(Ease inMember, float t)
{
    return t < 0.5f ? Out(inMember, t * 2) * 0.5f : 0.5f + In(inMember, t * 2 - 1) * 0.5f;
}

struct Family
{
    Ease in, out, inOut, outIn;
    const char* suffix; // "Quad"
};

// An ease that is in no row here evaluates as Linear.
const Family kFamilies[] = {
    {Ease::SineIn, Ease::SineOut, Ease::SineInOut, Ease::SineOutIn, "Sine"},
    {Ease::QuadIn, Ease::QuadOut, Ease::QuadInOut, Ease::QuadOutIn, "Quad"},
    {Ease::CubicIn, Ease::CubicOut, Ease::CubicInOut, Ease::CubicOutIn, "Cubic"},
    {Ease::QuartIn, Ease::QuartOut, Ease::QuartInOut, Ease::QuartOutIn, "Quart"},
    {Ease::QuintIn, Ease::QuintOut, Ease::QuintInOut, Ease::QuintOutIn, "Quint"},
    {Ease::ExpoIn, Ease::ExpoOut, Ease::ExpoInOut, Ease::ExpoOutIn, "Expo"},
    {Ease::CircIn, Ease::CircOut, Ease::CircInOut, Ease::CircOutIn, "Circ"},
    {Ease::ElasticIn, Ease::ElasticOut, Ease::ElasticInOut, Ease::ElasticOutIn, "Elastic"},
    {Ease::BackIn, Ease::BackOut, Ease::BackInOut, Ease::BackOutIn, "Back"},
    {Ease::BounceIn, Ease::BounceOut, Ease::BounceInOut, Ease::BounceOutIn, "Bounce"},
};

struct Names
{
    std::unordered_map<std::string, Ease> byName;
    std::unordered_map<int, std::string> names;
    std::vector<Ease> all;
};

const Names& Table()
{
    static const Names table = [] {
        Names n;
        // Both spellings lead to the same ease, but Name gives back only the first.
        auto add = [&n](Ease e, const std::string& name, const std::string& foundationName) {
            n.byName[name] = e;
            n.byName[foundationName] = e;
            n.names[static_cast<int>(e)] = name;
        };
        add(Ease::Linear, "Linear", "EaseNone");
        add(Ease::Punch, "Punch", "Punch");
        for (const Family& f : kFamilies) {
            std::string s = f.suffix;
            add(f.in, s + "In", "EaseIn" + s);
            add(f.out, s + "Out", "EaseOut" + s);
            add(f.inOut, s + "InOut", "EaseInOut" + s);
            add(f.outIn, s + "OutIn", "EaseOutIn" + s);
        }
        // Relies on BounceOutIn being the last enumerator and on the values having no gaps.
        for (int i = 0; i <= static_cast<int>(Ease::BounceOutIn); ++i)
            n.all.push_back(static_cast<Ease>(i));
        return n;
    }();
    return table;
}
} // namespace

float Easing::Evaluate(Ease ease, float t)
{
    if (ease == Ease::Linear)
        return t;
    if (ease == Ease::Punch) {
        if (t <= 0 || t >= 1)
            return 0;
        // A swing out and back that dies away.
        return std::sin(t * kPi * 4.5f) * (1 - t) * (1 - t);
    }
    for (const Family& f : kFamilies) {
        if (ease == f.in)
            return In(f.in, t);
        if (ease == f.out)
            return Out(f.in, t);
        if (ease == f.inOut)
            return InOut(f.in, t);
        if (ease == f.outIn)
            return OutIn(f.in, t);
    }
    return t;
}

bool Easing::TryParse(const std::string& name, Ease& ease)
{
    auto& t = Table().byName;
    auto it = t.find(name);
    if (it == t.end())
        return false;
    // Written only on a match, so a caller's default survives an unknown name.
    ease = it->second;
    return true;
}

const char* Easing::Name(Ease ease)
{
    auto& n = Table().names;
    auto it = n.find(static_cast<int>(ease));
    return it == n.end() ? "Linear" : it->second.c_str();
}

const std::vector<Ease>& Easing::All()
{
    return Table().all;
}

} // namespace Engine
