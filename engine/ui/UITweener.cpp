/*
 * Drives a factor between 0 and 1 with a tween and hands its eased value to OnUpdate, which each
 * subclass turns into a position, scale, rotation, alpha or colour. Every shown value goes through
 * Sample, so factor_ keeps the uneased progress and a later Play can go on from it. One tween is
 * held at a time: Play stops the former one first, and disabling or destroying the component stops
 * it too.
 */
#include "engine/ui/UITweener.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

void UITweener::Sample(float factor)
{
    factor_ = std::clamp(factor, 0.0f, 1.0f);
    OnUpdate(Easing::Evaluate(ease, factor_));
}

bool UITweener::isPlaying() const
{
    return tween_ && tween_->IsActive();
}

void UITweener::Stop()
{
    if (tween_) {
        // Moved out first, so code reached from Kill no longer finds this tween in tween_.
        TweenPtr t = std::move(tween_);
        t->Kill(false);
    }
}

void UITweener::Play(bool forward)
{
    Stop();
    forward_ = forward;
    float target = forward ? 1.0f : 0.0f;
    float seconds = std::max(0.0f, duration);
    if (style == UITweenStyle::Once) {
        if (factor_ == target) {
            // Already there: play the whole way again.
            factor_ = forward ? 0.0f : 1.0f;
        }
        // From factor 0.25 forward with a duration of 2, this leaves 0.75 * 2 = 1.5 seconds.
        seconds *= std::abs(target - factor_);
    } else {
        // Repeating styles start from the far end, so each pass covers the whole range.
        factor_ = forward ? 0.0f : 1.0f;
    }
    // Finishes inside this call, without waiting for the delay; listeners run before Play returns.
    if (seconds <= 0 && style == UITweenStyle::Once) {
        Sample(target);
        onFinished.Invoke();
        return;
    }
    // Shows the starting value now rather than after the delay.
    Sample(factor_);
    Ref<UITweener> self(this);
    tween_ = Tweener::Float(
        this, [self] { return self ? self->factor_ : 0.0f; },
        [self](float v) {
            if (self)
                self->Sample(v);
        },
        target, std::max(seconds, 0.0001f));
    // Linear because Sample applies the ease; easing here too would apply it twice.
    tween_->SetEase(Ease::Linear).SetDelay(delay).SetIgnoreTimeScale(ignoreTimeScale);
    if (style == UITweenStyle::Loop)
        tween_->SetLoops(-1, LoopType::Restart);
    else if (style == UITweenStyle::PingPong)
        tween_->SetLoops(-1, LoopType::PingPong);
    else
        tween_->OnComplete([self] {
            if (self)
                self->onFinished.Invoke();
        });
}

void UITweener::ResetToBeginning()
{
    Stop();
    Sample(forward_ ? 0.0f : 1.0f);
}

void UITweener::Start()
{
    if (playOnStart)
        Play(true);
}

void UITweener::OnDisable()
{
    Stop();
}

void UITweener::OnDestroy()
{
    Stop();
}

void TweenPosition::OnUpdate(float e)
{
    glm::vec2 p = from + (to - from) * e;
    if (auto* rt = dynamic_cast<RectTransform*>(&transform()))
        rt->SetAnchoredPosition(p);
    else
        transform().SetLocalPosition(glm::vec3(p, transform().localPosition().z));
}

void TweenScale::OnUpdate(float e)
{
    transform().SetLocalScale(from + (to - from) * e);
}

void TweenRotation::OnUpdate(float e)
{
    float z = from + (to - from) * e;
    transform().SetLocalRotation(glm::angleAxis(glm::radians(z), glm::vec3(0, 0, 1)));
}

void TweenAlpha::OnUpdate(float e)
{
    float a = from + (to - from) * e;
    if (auto* g = GetComponent<CanvasGroup>()) {
        g->SetAlpha(a);
    } else if (auto* graphic = GetComponent<Graphic>()) {
        // Only alpha is replaced, so the colour set on the graphic survives.
        Color c = graphic->color();
        c.a = a;
        graphic->SetColor(c);
    }
}

void TweenColor::OnUpdate(float e)
{
    if (auto* graphic = GetComponent<Graphic>())
        graphic->SetColor(Color::Lerp(from, to, e));
}

} // namespace Engine::UI
