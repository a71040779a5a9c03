/*
 * Keeps keys sorted by time and computes a smooth value between neighbours. The factories and the
 * constructor all insert through AddKey, so sorted order and one key per time hold however a curve
 * is built. Evaluate relies on both, for its binary search and for dividing by the gap between two
 * keys. Times outside the keys first go through Wrap.
 */
#include "engine/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace Engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys)
{
    for (const Keyframe& k : keys)
        AddKey(k);
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value)
{
    return AnimationCurve({{timeStart, value, 0, 0}, {timeEnd, value, 0, 0}});
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd)
{
    // Equal times would divide by zero. The slope is then 0, and AddKey refuses the second key,
    // which leaves a curve of one key.
    float slope = timeEnd != timeStart ? (valueEnd - valueStart) / (timeEnd - timeStart) : 0.0f;
    return AnimationCurve({{timeStart, valueStart, 0, slope}, {timeEnd, valueEnd, slope, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd)
{
    return AnimationCurve({{timeStart, valueStart, 0, 0}, {timeEnd, valueEnd, 0, 0}});
}

int AnimationCurve::AddKey(const Keyframe& key)
{
    // A NaN time compares false with everything and would break the sorted order.
    if (!std::isfinite(key.time))
        return -1;
    auto it =
        std::lower_bound(keys_.begin(), keys_.end(), key.time, [](const Keyframe& k, float t) { return k.time < t; });
    if (it != keys_.end() && it->time == key.time)
        return -1;
    it = keys_.insert(it, key);
    return static_cast<int>(it - keys_.begin());
}

int AnimationCurve::AddKey(float time, float value)
{
    return AddKey(Keyframe{time, value, 0, 0});
}

void AnimationCurve::RemoveKey(int index)
{
    if (index >= 0 && index < length())
        keys_.erase(keys_.begin() + index);
}

namespace {

float Wrap(float t, float start, float end, WrapMode mode)
{
    float span = end - start;
    if (span <= 0 || mode == WrapMode::Clamp)
        return std::clamp(t, start, end);
    // PingPong repeats over twice the span and folds the second half back: with keys from 0 to 2,
    // time 3 stays 3 after fmod, then becomes 4 - 3 = 1. fmod keeps the sign of its input, hence
    // the shift up for times before the start.
    float local = std::fmod(t - start, span * (mode == WrapMode::PingPong ? 2.0f : 1.0f));
    if (local < 0)
        local += span * (mode == WrapMode::PingPong ? 2.0f : 1.0f);
    if (mode == WrapMode::PingPong && local > span)
        local = 2.0f * span - local;
    return start + local;
}

} // namespace

float AnimationCurve::Evaluate(float time) const
{
    if (keys_.empty())
        return 0;
    if (keys_.size() == 1)
        return keys_[0].value;
    const float start = keys_.front().time, end = keys_.back().time;
    if (time < start)
        time = Wrap(time, start, end, preWrapMode);
    else if (time > end)
        time = Wrap(time, start, end, postWrapMode);
    // Finds the first key strictly later, so a time exactly on a key begins the segment that
    // leaves it.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    if (it == keys_.begin())
        return keys_.front().value;
    if (it == keys_.end())
        return keys_.back().value;
    const Keyframe& a = *(it - 1);
    const Keyframe& b = *it;
    float dt = b.time - a.time;
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent))
        return a.value; // a stepped key
    float s = (time - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    // The tangents are slopes over time while s runs from 0 to 1, so the sum below scales them by
    // dt.
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

} // namespace Engine
