#pragma once
// Tweener components for interface objects: each runs a factor from 0 to 1 (forward) or 1 to 0
// (backward) over its duration with its ease, and shows the eased factor on its target. The play
// type marks intro or outro tweeners for the groups that play them together.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <glm/glm.hpp>

namespace Engine::UI {

enum class UITweenPlayType
{
    Intro = 0,
    Outro = 1,
};

enum class UITweenStyle
{
    Once,
    Loop,
    // Back and forth for ever.
    PingPong,
};

class UITweener : public Behaviour
{
public:
    UITweenPlayType playType = UITweenPlayType::Intro;
    UITweenStyle style = UITweenStyle::Once;
    float duration = 1.0f;
    float delay = 0.0f;
    Ease ease = Ease::Linear;
    bool ignoreTimeScale = true;
    // Plays forward when the component starts.
    bool playOnStart = false;

    // From the current factor towards 1 (forward) or 0 (backward); the rest of the way takes
    // the matching share of the duration.
    void Play(bool forward = true);
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    // Stops and shows the start of the last direction played (the 0 end unless played backward).
    void ResetToBeginning();
    // Stops where it is.
    void Stop();
    // Shows the factor (0..1) at once.
    void Sample(float factor);

    float tweenFactor() const { return factor_; }
    bool isPlaying() const;
    bool forward() const { return forward_; }

    // Raised when a Once tween reaches its end.
    Event<> onFinished;

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // Shows the eased value on the target.
    virtual void OnUpdate(float easedFactor) = 0;

private:
    float factor_ = 0;
    bool forward_ = true;
    TweenPtr tween_;
};

// Anchored position of the object's rect transform (or local position of a plain transform).
class TweenPosition : public UITweener
{
public:
    std::string TypeName() const override { return "TweenPosition"; }
    glm::vec2 from{0.0f}, to{0.0f};

protected:
    void OnUpdate(float e) override;
};

class TweenScale : public UITweener
{
public:
    std::string TypeName() const override { return "TweenScale"; }
    glm::vec3 from{1.0f}, to{1.0f};

protected:
    void OnUpdate(float e) override;
};

// Z rotation in degrees.
class TweenRotation : public UITweener
{
public:
    std::string TypeName() const override { return "TweenRotation"; }
    float from = 0, to = 0;

protected:
    void OnUpdate(float e) override;
};

// The canvas group's alpha on the object, else the graphic's colour alpha.
class TweenAlpha : public UITweener
{
public:
    std::string TypeName() const override { return "TweenAlpha"; }
    float from = 1, to = 1;

protected:
    void OnUpdate(float e) override;
};

class TweenColor : public UITweener
{
public:
    std::string TypeName() const override { return "TweenColor"; }
    Color from = Color::white(), to = Color::white();

protected:
    void OnUpdate(float e) override;
};

} // namespace Engine::UI
