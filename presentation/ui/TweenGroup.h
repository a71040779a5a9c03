#pragma once
// Plays the intro or the outro tweeners on its object and below together.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UITweener.h"

namespace Corvane::Tweening {

class TweenGroup : public Engine::Behaviour
{
public:
    std::string TypeName() const override { return "TweenGroup"; }

    std::vector<Engine::Ref<Engine::UI::UITweener>> tweensIn;
    std::vector<Engine::Ref<Engine::UI::UITweener>> tweensOut;

    void PlayTweensIn(bool forward);
    void PlayTweensOut(bool forward);
    // Outro tweeners first, then intro ones.
    void ResetTweens();
    static void ResetTween(const std::vector<Engine::Ref<Engine::UI::UITweener>>& tweens);

    // Takes the tweeners on active objects at creation, in hierarchy order.
    void Awake() override;
};

} // namespace Corvane::Tweening
