/*
 * Runs layout over a subtree in two passes and answers the size queries the layout groups make.
 * Fitters go first and groups second, so a group that controls a child's size has the last word
 * over that child's fitter. Inactive objects are skipped together with everything below them.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

namespace {

// Children come before their parent, so whatever is measured higher up already sees their fitted
// rectangles.
void FitPostOrder(SceneObject* o)
{
    if (!o->activeInHierarchy())
        return;
    for (Transform* child : o->transform().children())
        FitPostOrder(&child->gameObject());
    for (ContentSizeFitter* f : o->GetComponents<ContentSizeFitter>())
        if (f->enabled())
            f->SetLayout();
}

// The parent's groups run first because they may resize a child whose own group then divides that
// new rectangle.
void LayoutPreOrder(SceneObject* o)
{
    if (!o->activeInHierarchy())
        return;
    for (LayoutGroup* g : o->GetComponents<LayoutGroup>())
        if (g->enabled())
            g->SetLayout();
    for (Transform* child : o->transform().children())
        LayoutPreOrder(&child->gameObject());
}

// A negative value is passed over, so a lower priority can still answer; 0 counts as an answer.
// Ties take the larger value: 100 and 120 at priority 0 give 120, but 80 at priority 1 beats both.
// The fallback is returned when nothing answers.
template <typename Get> float LayoutProperty(const RectTransform& rect, Get get, float fallback)
{
    float value = fallback;
    int priority = -1 << 30;
    for (auto& c : rect.gameObject().components()) {
        auto* e = dynamic_cast<const ILayoutElement*>(c.get());
        if (!e || !c->IsAlive())
            continue;
        if (auto* b = dynamic_cast<const Behaviour*>(c.get()); b && !b->enabled())
            continue;
        float v = get(*e);
        if (v < 0)
            continue;
        int p = e->layoutPriority();
        if (p > priority) {
            priority = p;
            value = v;
        } else if (p == priority && v > value) {
            value = v;
        }
    }
    return value;
}

} // namespace

// Works at once, without waiting for the canvas, and does nothing for a null or inactive root.
// Rectangles changed on the way still mark the canvas layout dirty.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root)
{
    if (!root)
        return;
    FitPostOrder(&root->gameObject());
    LayoutPreOrder(&root->gameObject());
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform*)
{
    Canvas::MarkLayoutDirty();
}

bool LayoutUtility::IgnoresLayout(const RectTransform& rect)
{
    for (LayoutElement* e : rect.gameObject().GetComponents<LayoutElement>())
        if (e->enabled() && e->ignoreLayout)
            return true;
    return false;
}

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis)
{
    return axis == 0 ? LayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0.0f)
                     : LayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0.0f);
}

// A min of 60 with a preferred size of 40 gives 60, so callers can interpolate from min to
// preferred without shrinking.
float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis)
{
    float min = GetMinSize(rect, axis);
    float pref = axis == 0 ? LayoutProperty(
                                 rect, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0.0f)
                           : LayoutProperty(
                                 rect, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0.0f);
    return std::max(min, pref);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis)
{
    return axis == 0 ? LayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0.0f)
                     : LayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0.0f);
}

} // namespace Engine::UI
