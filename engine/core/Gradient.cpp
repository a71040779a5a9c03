/*
 * Evaluates a colour over time from two independent key lists, one for colour and one for alpha.
 * SetKeys clamps and sorts the keys and puts a single default key in place of an empty list, so
 * both lists stay non-empty and in time order, as Locate requires. Evaluate looks up the same time
 * in each list and joins the two results.
 */
#include "engine/core/Gradient.h"

#include <algorithm>

namespace Engine {

Gradient::Gradient() : colorKeys_{{Color::white(), 0}, {Color::white(), 1}}, alphaKeys_{{1, 0}, {1, 1}} {}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys)
{
    for (auto& k : colorKeys)
        k.time = std::clamp(k.time, 0.0f, 1.0f);
    for (auto& k : alphaKeys)
        k.time = std::clamp(k.time, 0.0f, 1.0f);
    // The sort is stable, so keys at equal times keep the order given: of two keys at 0.5, the
    // first ends the blend before it and the second applies from 0.5 on.
    std::stable_sort(colorKeys.begin(), colorKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    colorKeys_ = colorKeys.empty() ? std::vector<GradientColorKey>{{Color::white(), 0}} : std::move(colorKeys);
    alphaKeys_ = alphaKeys.empty() ? std::vector<GradientAlphaKey>{{1, 0}} : std::move(alphaKeys);
}

namespace {

// Index of the key at or before t, and the share towards the next one.
template <typename Key> std::pair<std::size_t, float> Locate(const std::vector<Key>& keys, float t, GradientMode mode)
{
    if (t <= keys.front().time)
        return {0, 0.0f};
    // With keys at 0, 0.5 and 1, blending at t = 0.75 gives index 1 and share 0.5.
    for (std::size_t i = 0; i + 1 < keys.size(); ++i)
        if (t < keys[i + 1].time) {
            float span = keys[i + 1].time - keys[i].time;
            float share = mode == GradientMode::Fixed || span <= 0 ? 0.0f : (t - keys[i].time) / span;
            return {i, share};
        }
    return {keys.size() - 1, 0.0f};
}

} // namespace

Color Gradient::Evaluate(float time) const
{
    float t = std::clamp(time, 0.0f, 1.0f);
    auto [ci, cs] = Locate(colorKeys_, t, mode);
    auto [ai, as] = Locate(alphaKeys_, t, mode);
    Color c = colorKeys_[ci].color;
    // A share above 0 means a next key exists, because Locate gives the last key a share of 0;
    // this keeps ci + 1 in range.
    if (cs > 0)
        c = Color::Lerp(c, colorKeys_[ci + 1].color, cs);
    float a = alphaKeys_[ai].alpha;
    if (as > 0)
        a += (alphaKeys_[ai + 1].alpha - a) * as;
    // Alpha set on the colour keys is overwritten here, so only the alpha keys count.
    c.a = a;
    return c;
}

bool operator==(const Gradient& a, const Gradient& b)
{
    auto sameColor = [](const GradientColorKey& x, const GradientColorKey& y) {
        return x.time == y.time && x.color == y.color;
    };
    auto sameAlpha = [](const GradientAlphaKey& x, const GradientAlphaKey& y) {
        return x.time == y.time && x.alpha == y.alpha;
    };
    return a.mode == b.mode &&
           std::equal(a.colorKeys_.begin(), a.colorKeys_.end(), b.colorKeys_.begin(), b.colorKeys_.end(), sameColor) &&
           std::equal(a.alphaKeys_.begin(), a.alphaKeys_.end(), b.alphaKeys_.begin(), b.alphaKeys_.end(), sameAlpha);
}

} // namespace Engine
