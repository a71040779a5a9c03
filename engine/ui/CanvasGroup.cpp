/*
 * Answers questions about an object by walking from it to the top of the tree and folding the
 * enabled groups met on the way into one result. The two yes/no queries stop at the first group
 * that refuses; alpha needs the whole walk, so 0.5 under 0.5 gives 0.25.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace Engine::UI {

void CanvasGroup::SetAlpha(float alpha)
{
    alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

namespace {

// fn sees a group before its ignoreParentGroups is tested, so such a group still counts itself and
// only cuts off what comes after it.
template <typename Fn> void ForEachGroup(const SceneObject& object, Fn fn)
{
    for (const SceneObject* o = &object; o; o = o->parent()) {
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->enabled())
                continue;
            if (!fn(*g))
                return;
            if (g->ignoreParentGroups)
                return;
        }
    }
}

} // namespace

bool CanvasGroup::IsInteractable(const SceneObject& object)
{
    bool result = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        if (!g.interactable)
            result = false;
        return result;
    });
    return result;
}

bool CanvasGroup::BlocksRaycasts(const SceneObject& object)
{
    bool result = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        if (!g.blocksRaycasts)
            result = false;
        return result;
    });
    return result;
}

float CanvasGroup::InheritedAlpha(const SceneObject& object)
{
    float alpha = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        alpha *= g.alpha();
        return true;
    });
    return alpha;
}

} // namespace Engine::UI
