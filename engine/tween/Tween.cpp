/*
 * Runs one tween from its delay to its end. Advance adds frame time, reads the start value once
 * when the delay is over, then applies the eased progress of the current loop. Completion and
 * killing both go through Finish, and dead_ marks the end for good. Callbacks may kill the tween
 * they belong to, so dead_ is checked again after those that run in mid-step.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Time.h"
#include "engine/log/Debug.h"
#include "engine/tween/Tweener.h"

namespace Engine {

Tween::Tween(Object* target, float duration)
    : target_(target), duration_(duration > 0 ? duration : 0), ease_(Tweener::defaultEase()),
      createdFrame_(Time::frameCount())
{}

Tween& Tween::SetEase(Ease ease)
{
    ease_ = ease;
    return *this;
}
Tween& Tween::SetDelay(float seconds)
{
    delay_ = seconds > 0 ? seconds : 0;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type)
{
    // Any negative count means endless and is stored as -1; 0 becomes 1.
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
    return *this;
}
Tween& Tween::SetIgnoreTimeScale(bool ignore)
{
    ignoreTimeScale_ = ignore;
    return *this;
}
Tween& Tween::SetRelative(bool relative)
{
    relative_ = relative;
    return *this;
}
Tween& Tween::SetSafe(bool safe)
{
    safe_ = safe;
    return *this;
}
Tween& Tween::SetId(std::string id)
{
    id_ = std::move(id);
    return *this;
}
Tween& Tween::OnStart(Callback cb)
{
    onStart_ = std::move(cb);
    return *this;
}
Tween& Tween::OnUpdate(Callback cb)
{
    onUpdate_ = std::move(cb);
    return *this;
}
Tween& Tween::OnStepComplete(Callback cb)
{
    onStepComplete_ = std::move(cb);
    return *this;
}
Tween& Tween::OnComplete(Callback cb)
{
    onComplete_ = std::move(cb);
    return *this;
}
Tween& Tween::OnKill(Callback cb)
{
    onKill_ = std::move(cb);
    return *this;
}

float Tween::Elapsed() const
{
    return std::max(0.0f, time_ - delay_);
}

// A callback's standard exception is logged here, so the callbacks after it still run.
void Tween::Guard(const Callback& cb)
{
    if (!cb)
        return;
    try {
        cb();
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
}

namespace {
// Float sums of frame times fall a hair short of round durations.
float Slack(float length)
{
    // Grows with the length: 60 seconds allow 0.0006, anything up to one second 0.00001.
    return 1e-5f * std::max(1.0f, length);
}
} // namespace

void Tween::Finish(bool complete)
{
    if (dead_)
        return;
    auto self = shared_from_this(); // callbacks may drop the last handle
    bool targetDied = TargetGone();
    // A safe tween whose target is gone skips the jump and OnComplete, and only OnKill runs.
    if (complete && !(safe_ && targetDied)) {
        // Completed before its delay was over: the start value must still be read, since the end
        // value may depend on it.
        if (!started_) {
            started_ = true;
            if (!targetDied)
                Capture();
            Guard(onStart_);
        }
        // With 2 ping-pong loops the last loop is number 1, which runs backwards, so the tween
        // ends on its start value.
        int lastLoop = loops_ < 0 ? completedLoops_ : loops_ - 1;
        bool backwards = loopType_ == LoopType::PingPong && lastLoop % 2 == 1;
        if (!TargetGone()) // a dead target is never touched, safe mode or not
            Apply(backwards ? 0.0f : 1.0f, lastLoop);
        completedLoops_ = lastLoop + 1;
        completed_ = true;
        // Set before the callbacks, so a Kill from inside one returns at once and OnKill runs only
        // once.
        dead_ = true;
        Guard(onStepComplete_);
        Guard(onComplete_);
    }
    dead_ = true;
    Guard(onKill_);
}

void Tween::Kill(bool complete)
{
    Finish(complete);
}

bool Tween::Advance(float dt)
{
    if (dead_)
        return false;
    // No time is added while paused, so a delay stands still too.
    if (paused_)
        return true;
    if (safe_ && TargetGone()) {
        dead_ = true; // dropped quietly: the object it changed is gone
        return false;
    }
    auto self = shared_from_this();
    time_ += dt;
    if (time_ < delay_ - Slack(delay_) && delay_ > 0)
        return true;
    try {
        if (!started_) {
            started_ = true;
            if (!TargetGone())
                Capture();
            Guard(onStart_);
            if (dead_)
                return false;
        }
        float p = std::max(0.0f, time_ - delay_);
        // Also keeps the divisions by the duration below from dividing by zero.
        if (duration_ <= 0.0f) {
            Finish(true);
            return false;
        }
        // With a duration of 0.5 and p = 1.2, two loops have passed and local is 0.2 / 0.5 = 0.4.
        int passed = static_cast<int>(std::floor((p + Slack(duration_)) / duration_));
        if (loops_ > 0 && passed >= loops_) {
            Finish(true);
            return false;
        }
        while (completedLoops_ < passed) {
            // Each loop ends on its exact end value before the next begins.
            ++completedLoops_;
            Guard(onStepComplete_);
            if (dead_)
                return false;
        }
        // The slack can count a loop as passed slightly early, which makes the difference
        // negative; the clamp brings it back to 0.
        float local = std::clamp((p - static_cast<float>(passed) * duration_) / duration_, 0.0f, 1.0f);
        bool backwards = loopType_ == LoopType::PingPong && passed % 2 == 1;
        float e = Easing::Evaluate(ease_, backwards ? 1.0f - local : local);
        if (!TargetGone())
            Apply(e, passed);
        Guard(onUpdate_);
    } catch (const std::exception& ex) {
        // Guard has already dealt with callbacks, so this comes from reading, blending or setting
        // the value. The tween ends without OnKill.
        Debug::LogException(ex);
        dead_ = true;
        return false;
    }
    return !dead_;
}

} // namespace Engine
