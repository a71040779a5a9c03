/*
 * The two public start calls choose a direction and pass their colours to StartAnimation, which
 * runs AnimateColor as a routine until Finish sets the exact end colour. A start towards the
 * colour already being faded to is ignored; one towards the other colour stops the routine and
 * goes on from the label's present colour.
 */
#pragma once
// The colour fade of a tab label between its enabled and disabled colours.
#include <functional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routines/Routine.h"

namespace Engine::UI {
class RichText;
} // namespace Engine::UI

namespace Game::UI {

class TextColorAnimation : public Engine::Behaviour
{
public:
    using OnAnimationFinished = std::function<void()>;
    std::string TypeName() const override { return "TextColorAnimation"; }

    Engine::Color enableColor = Engine::Color::white();
    Engine::Color disableColor = Engine::Color::gray();
    float duration = 0.2f;
    // Called by Finish once animating is false again. A start that finds the label already in the
    // wanted colour returns without calling it.
    OnAnimationFinished onAnimationFinished;

    void Init();
    void Reset();
    void StartAnimationEnableText();
    void StartAnimationDisableText();

    bool Animating() const { return animating; }
    bool Initialized() const { return initialized; }
    Engine::UI::RichText* Label() const { return text.get(); }

private:
    void StartAnimation(const Engine::Color& from, const Engine::Color& to);
    Engine::Routine AnimateColor(Engine::Color start, Engine::Color end);
    void Finish(const Engine::Color& end);

    float timer = 0;
    bool initialized = false;
    bool animating = false;
    // Compared with a new request only while animating is true; between fades it just keeps the
    // last colour.
    Engine::Color target;
    Engine::RoutineHandle routine;
    Engine::Ref<Engine::UI::RichText> text;
};

} // namespace Game::UI
