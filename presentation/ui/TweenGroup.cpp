/*
 * Sorts the tweeners below its object into intro and outro lists once, in Awake, and then plays or
 * resets each list as a whole. Tweeners destroyed later are skipped, and ones added later are not
 * picked up.
 */
#include "presentation/ui/TweenGroup.h"

#include "engine/core/SceneObject.h"

namespace Corvane::Tweening {

namespace {

// Objects switched on themselves, from this one down (the hierarchy may still be waking up).
void Collect(Engine::SceneObject& o, std::vector<Engine::UI::UITweener*>& out)
{
    // An object that is switched off hides its whole branch, even children that are switched on
    // themselves.
    if (!o.activeSelf())
        return;
    for (Engine::UI::UITweener* t : o.GetComponents<Engine::UI::UITweener>())
        out.push_back(t);
    for (Engine::SceneObject* child : o.children())
        Collect(*child, out);
}

} // namespace

void TweenGroup::Awake()
{
    tweensIn.clear();
    tweensOut.clear();
    std::vector<Engine::UI::UITweener*> found;
    Collect(gameObject(), found);
    for (Engine::UI::UITweener* t : found) {
        // Every play type other than Intro lands in the outro list.
        if (t->playType == Engine::UI::UITweenPlayType::Intro)
            tweensIn.emplace_back(t);
        else
            tweensOut.emplace_back(t);
    }
}

void TweenGroup::PlayTweensIn(bool forward)
{
    for (auto& t : tweensIn)
        if (t)
            t->Play(forward);
}

void TweenGroup::PlayTweensOut(bool forward)
{
    for (auto& t : tweensOut)
        if (t)
            t->Play(forward);
}

void TweenGroup::ResetTween(const std::vector<Engine::Ref<Engine::UI::UITweener>>& tweens)
{
    for (auto& t : tweens)
        if (t)
            t->ResetToBeginning();
}

void TweenGroup::ResetTweens()
{
    ResetTween(tweensOut);
    ResetTween(tweensIn);
}

} // namespace Corvane::Tweening
