#include "game/screens/widgets/TextColorAnimation.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RichText.h"

namespace Game::UI {

void TextColorAnimation::Init()
{
    initialized = true;
    timer = 0;
    text = gameObject().GetComponent<Engine::UI::RichText>();
}

void TextColorAnimation::Reset()
{
    if (!initialized)
        Init();
    timer = 0;
}

void TextColorAnimation::StartAnimationEnableText()
{
    StartAnimation(disableColor, enableColor);
}

void TextColorAnimation::StartAnimationDisableText()
{
    StartAnimation(enableColor, disableColor);
}

void TextColorAnimation::StartAnimation(const Engine::Color& from, const Engine::Color& to)
{
    // The fade already heading there goes on; one heading elsewhere is turned around from where it is,
    // so that two tabs never both end up looking selected.
    if (animating && target == to)
        return;
    if (!initialized)
        Init();
    timer = 0;
    auto* label = text.get();
    Engine::Color start = from;
    if (animating) {
        StopRoutine(routine);
        routine = {};
        animating = false;
        if (label)
            start = label->color();
    }
    if (label && label->color() == to)
        return;
    target = to;
    routine = StartRoutine(AnimateColor(start, to));
    if (!routine.IsValid() && !animating) {
        // An inactive label cannot fade: it takes the colour at once.
        Finish(to);
    }
}

Engine::Routine TextColorAnimation::AnimateColor(Engine::Color start, Engine::Color end)
{
    animating = true;
    while (timer <= duration) {
        timer += Engine::Time::deltaTime();
        const float t = duration > 0 ? std::clamp(timer / duration, 0.0f, 1.0f) : 1.0f;
        if (auto* label = text.get())
            label->SetColor(Engine::Color::Lerp(start, end, t));
        co_yield nullptr;
    }
    Finish(end);
}

void TextColorAnimation::Finish(const Engine::Color& end)
{
    if (auto* label = text.get())
        label->SetColor(end);
    animating = false;
    if (onAnimationFinished)
        onAnimationFinished();
}

} // namespace Game::UI
