#pragma once
// A running change of one value over time, driven once a frame (after Update) by the tween system.
//
// A tween made during a frame first moves on the next frame. Its start value is read when its delay
// is over. With loops, each loop lasts the duration; ping-pong runs every second loop backwards.
// The last frame sets the exact end value, then OnComplete runs.
// Safe mode (on by default): when the target object dies the tween is dropped without callbacks.
// Without it the tween runs on (time, callbacks) but leaves the dead target alone.
#include <functional>
#include <memory>
#include <string>

#include <type_traits>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace Engine {

enum class LoopType
{
    Restart,
    PingPong,
    Incremental,
};

class Tween : public std::enable_shared_from_this<Tween>
{
public:
    using Callback = std::function<void()>;
    virtual ~Tween() = default;

    Tween& SetEase(Ease ease);
    // Seconds before the tween starts (and reads its start value).
    Tween& SetDelay(float seconds);
    // loops: how many times to run (-1 for ever); 1 by default.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Runs on unscaled time (ignores the time scale and pauses).
    Tween& SetIgnoreTimeScale(bool ignore = true);
    // The end value is taken as an offset from the start value.
    Tween& SetRelative(bool relative = true);
    Tween& SetSafe(bool safe);
    Tween& SetId(std::string id);
    Tween& OnStart(Callback cb);
    Tween& OnUpdate(Callback cb);
    Tween& OnStepComplete(Callback cb);
    Tween& OnComplete(Callback cb);
    // Called once when the tween is completed or killed (not when safe mode drops it).
    Tween& OnKill(Callback cb);

    // Stops the tween; with complete, it first jumps to its end value and runs OnComplete.
    void Kill(bool complete = false);
    // Jumps to the end value and completes (infinite loops: the end of the current loop).
    void Complete() { Kill(true); }
    void Pause() { paused_ = true; }
    void Play() { paused_ = false; }

    bool IsActive() const { return !dead_; }
    bool IsPlaying() const { return !dead_ && !paused_; }
    bool IsComplete() const { return completed_; }
    float duration() const { return duration_; }
    float delay() const { return delay_; }
    Ease ease() const { return ease_; }
    int loops() const { return loops_; }
    LoopType loopType() const { return loopType_; }
    bool ignoreTimeScale() const { return ignoreTimeScale_; }
    bool relative() const { return relative_; }
    const std::string& id() const { return id_; }
    // Seconds run since the delay ended.
    float Elapsed() const;
    int CompletedLoops() const { return completedLoops_; }
    // The object the tween changes, if any.
    Object* target() const { return target_.get(); }
    bool TargetDied() const { return target_.IsDestroyed(); }
    // The target object, or a target held another way (a material), is gone.
    bool TargetGone() const { return target_.IsDestroyed() || ExtraTargetDied(); }

    // Tween system use: moves the tween on; false once it has left the system.
    bool Advance(float dt);
    bool advanceFromFrame(int frame) const { return frame > createdFrame_; }

protected:
    Tween(Object* target, float duration);
    // Reads the start value (and, when relative, turns the offset into the end value).
    virtual void Capture() = 0;
    // Sets the value at eased progress e (0 start, 1 end) of loop number loop.
    virtual void Apply(float e, int loop) = 0;
    // Whether a target given as something other than an engine object is gone.
    virtual bool ExtraTargetDied() const { return false; }

private:
    void Finish(bool complete);
    void Guard(const Callback& cb);
    bool Dead() const { return dead_; }

    Ref<Object> target_;
    float duration_;
    float delay_ = 0;
    Ease ease_;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    bool ignoreTimeScale_ = false;
    bool relative_ = false;
    bool safe_ = true;
    std::string id_;
    Callback onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;
    float time_ = 0; // including the delay
    bool started_ = false;
    bool paused_ = false;
    bool dead_ = false;
    bool completed_ = false;
    int completedLoops_ = 0;
    int createdFrame_;
};

using TweenPtr = std::shared_ptr<Tween>;

namespace TweenMath {
// Offsets of relative tweens: sums, and for rotations the offset turned after the start.
template <typename T> T Plus(const T& a, const T& b)
{
    return a + b;
}
inline glm::quat Plus(const glm::quat& a, const glm::quat& b)
{
    return a * b;
}
inline Color Plus(const Color& a, const Color& b)
{
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
} // namespace TweenMath

// A tween of a value of type T through a getter and a setter.
template <typename T> class ValueTween : public Tween
{
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;
    using Blend = std::function<T(const T& from, const T& to, float e)>;

    ValueTween(Object* target, Getter get, Setter set, T end, float duration, Blend blend)
        : Tween(target, duration), get_(std::move(get)), set_(std::move(set)), end_(end), blend_(std::move(blend))
    {}
    const T& startValue() const { return start_; }
    const T& endValue() const { return end_; }

protected:
    void Capture() override
    {
        start_ = get_();
        if (relative())
            end_ = TweenMath::Plus(start_, end_);
    }
    void Apply(float e, int loop) override
    {
        if constexpr (!std::is_same_v<T, glm::quat> && requires(T a) { a + (a - a) * 1.0f; }) {
            if (loopType() == LoopType::Incremental && loop > 0) {
                T step = end_ - start_;
                T from = start_ + step * static_cast<float>(loop);
                set_(blend_(from, from + step, e));
                return;
            }
        }
        set_(blend_(start_, end_, e));
    }

private:
    Getter get_;
    Setter set_;
    T start_{};
    T end_;
    Blend blend_;
};

} // namespace Engine
