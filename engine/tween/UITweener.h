#pragma once
// Tweener components: a value between "from" and "to" driven by a factor that runs while the component
// is enabled (once, in a loop, or back and forth). Screens and templates set them up and play them as
// intro or outro, forward or backward. Steps in Update on scaled time unless told otherwise; a tweener
// that ran once to its end switches itself off and raises onFinished.
#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tween/Ease.h"

namespace Engine {

enum class TweenStyle
{
    Once,
    Loop,
    PingPong,
};

enum class TweenPlayType
{
    Intro = 0,
    Outro = 1,
};

class UITweener : public Behaviour
{
public:
    float duration = 1.0f;
    float delay = 0.0f;
    Ease ease = Ease::Linear;
    TweenStyle style = TweenStyle::Once;
    TweenPlayType playType = TweenPlayType::Intro;
    bool ignoreTimeScale = false;
    Event<> onFinished;

    // Plays from where it stands toward the end of that direction (and switches the component on).
    void Play(bool forward);
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    // Back to the beginning of the current direction, with the value set there.
    void ResetToBeginning();
    // Jumps to a factor (0 the "from" end, 1 the "to" end) and sets the value.
    void Sample(float factor);
    float factor() const { return factor_; }
    bool forward() const { return direction_ > 0; }

    void OnEnable() override;
    void Update() override;

protected:
    // Sets the value for the eased factor.
    virtual void OnUpdate(float eased) = 0;

private:
    float factor_ = 0;
    float direction_ = 1;
    float delayLeft_ = 0;
};

class PositionTweener : public UITweener
{
public:
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    bool worldSpace = false;

protected:
    void OnUpdate(float eased) override;
};

class ScaleTweener : public UITweener
{
public:
    glm::vec3 from{1.0f};
    glm::vec3 to{1.0f};

protected:
    void OnUpdate(float eased) override;
};

// Local Euler angles in degrees, axis by axis.
class RotationTweener : public UITweener
{
public:
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};

protected:
    void OnUpdate(float eased) override;
};

// A number handed to a setter (an alpha, a colour channel, a fill amount).
class ValueTweener : public UITweener
{
public:
    float from = 0.0f;
    float to = 1.0f;
    std::function<void(float)> setter;
    float value() const { return value_; }

protected:
    void OnUpdate(float eased) override;

private:
    float value_ = 0.0f;
};

} // namespace Engine
