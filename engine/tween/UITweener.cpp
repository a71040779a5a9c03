/*
 * Components that move a factor between 0 and 1 on each Update, ease it and hand it to OnUpdate,
 * where each kind sets its own property. They run on their own, outside the Tweener lists. Play
 * sets the direction and enables the component; in the Once style it disables itself at the end.
 */
#include "engine/tween/UITweener.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Engine {

// The factor is kept, so reversing halfway runs back from there.
void UITweener::Play(bool forwardDirection)
{
    direction_ = forwardDirection ? 1.0f : -1.0f;
    delayLeft_ = delay;
    if (enabled())
        return;
    SetEnabled(true);
}

void UITweener::ResetToBeginning()
{
    // The beginning of a backward run is 1.
    Sample(direction_ > 0 ? 0.0f : 1.0f);
    delayLeft_ = delay;
}

void UITweener::Sample(float f)
{
    factor_ = std::clamp(f, 0.0f, 1.0f);
    OnUpdate(Easing::Evaluate(ease, factor_));
}

void UITweener::OnEnable()
{
    delayLeft_ = delay;
}

void UITweener::Update()
{
    float dt = ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0)
            return;
        // Time left over from the delay counts: with 0.01 left and a frame of 0.016, 0.006 is
        // played.
        dt = -delayLeft_;
        delayLeft_ = 0;
    }
    float step = duration > 0 ? dt / duration : 1.0f;
    float f = factor_ + direction_ * step;
    bool finished = false;
    switch (style) {
    case TweenStyle::Once:
        if (direction_ > 0 && f >= 1.0f - 1e-6f) {
            f = 1.0f;
            finished = true;
        } else if (direction_ < 0 && f <= 1e-6f) {
            f = 0.0f;
            finished = true;
        }
        break;
    case TweenStyle::Loop:
        // Wraps both ways: 1.25 becomes 0.25 and -0.25 becomes 0.75.
        f = f - std::floor(f);
        break;
    case TweenStyle::PingPong:
        if (f > 1.0f) {
            f = 2.0f - f;
            direction_ = -direction_;
        } else if (f < 0.0f) {
            f = -f;
            direction_ = -direction_;
        }
        // A step longer than the whole range can still land outside after folding: 2.5 becomes
        // -0.5, then 0.
        f = std::clamp(f, 0.0f, 1.0f);
        break;
    }
    Sample(f);
    if (finished) {
        // Disabled before the event, so a listener that calls Play again isn't switched off
        // afterwards.
        SetEnabled(false);
        onFinished.Invoke();
    }
}

void PositionTweener::OnUpdate(float e)
{
    glm::vec3 v = from + (to - from) * e;
    if (worldSpace)
        transform().SetPosition(v);
    else
        transform().SetLocalPosition(v);
}

void ScaleTweener::OnUpdate(float e)
{
    transform().SetLocalScale(from + (to - from) * e);
}

void RotationTweener::OnUpdate(float e)
{
    transform().SetLocalEulerAngles(from + (to - from) * e);
}

void ValueTweener::OnUpdate(float e)
{
    value_ = from + (to - from) * e;
    if (setter)
        setter(value_);
}

} // namespace Engine
