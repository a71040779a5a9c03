/*
 * Measures a group's children and sets them out in a row or a column. Both axes pass through
 * SetChildrenAlongAxis: along the line the children share the room, across it each one is fitted
 * alone. Sizes come from LayoutUtility or, where the group does not control them, from the
 * children's current rectangles. The group's own rectangle is read but not changed, so it has to
 * be settled first. The RectTransform setters used here mark the canvas layout dirty, so children
 * already in place are left untouched.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Engine::UI {

void LayoutGroup::Awake()
{
    RectTransform::Ensure(gameObject());
}

void LayoutGroup::OnEnable()
{
    Canvas::MarkLayoutDirty();
}

void LayoutGroup::OnDisable()
{
    Canvas::MarkLayoutDirty();
}

RectTransform* LayoutGroup::rectTransform() const
{
    return dynamic_cast<RectTransform*>(&transform());
}

std::vector<RectTransform*> LayoutGroup::rectChildren() const
{
    std::vector<RectTransform*> out;
    for (Transform* t : transform().children()) {
        auto* rt = dynamic_cast<RectTransform*>(t);
        if (!rt || !rt->gameObject().activeInHierarchy() || LayoutUtility::IgnoresLayout(*rt))
            continue;
        out.push_back(rt);
    }
    return out;
}

// Reads the enum value as a cell in a grid three wide, so it depends on the order of TextAnchor's
// values. Value 5 gives 5 % 3 = 2, so 1.0 horizontally, and 5 / 3 = 1, so 0.5 vertically.
float LayoutGroup::AlignmentOnAxis(int axis) const
{
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// With 200 available, padding of 10 at each end and children taking 100, the surplus is 80 and
// centring starts them at 10 + 40 = 50. The surplus may be negative: centred children that are too
// big then stick out at both ends.
float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const
{
    RectTransform* rt = rectTransform();
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    float available = rt ? rt->rect().size()[axis] : 0.0f;
    float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size)
{
    if (child->anchorMin() != glm::vec2(0, 1))
        child->SetAnchorMin(glm::vec2(0, 1));
    if (child->anchorMax() != glm::vec2(0, 1))
        child->SetAnchorMax(glm::vec2(0, 1));
    glm::vec2 sd = child->sizeDelta();
    if (sd[axis] != size) {
        sd[axis] = size;
        child->SetSizeDelta(sd);
    }
    glm::vec2 ap = child->anchoredPosition();
    // Local y grows upwards while pos counts down from the top edge: pos 10, size 40 and pivot 0.5
    // give -10 - 20 = -30.
    float target = axis == 0 ? pos + size * child->pivot()[axis] : -pos - size * (1.0f - child->pivot()[axis]);
    if (ap[axis] != target) {
        ap[axis] = target;
        child->SetAnchoredPosition(ap);
    }
}

void LayoutGroup::SetChildPositionAlongAxis(RectTransform* child, int axis, float pos)
{
    float size = child->rect().size()[axis];
    // Taken before the anchors move, because with stretched anchors the size depends on the
    // parent. Written back as the size delta, it keeps the child's size on both axes.
    glm::vec2 keep = child->rect().size();
    if (child->anchorMin() != glm::vec2(0, 1) || child->anchorMax() != glm::vec2(0, 1)) {
        child->SetAnchorMin(glm::vec2(0, 1));
        child->SetAnchorMax(glm::vec2(0, 1));
        child->SetSizeDelta(keep);
    }
    glm::vec2 ap = child->anchoredPosition();
    float target = axis == 0 ? pos + size * child->pivot()[axis] : -pos - size * (1.0f - child->pivot()[axis]);
    if (ap[axis] != target) {
        ap[axis] = target;
        child->SetAnchoredPosition(ap);
    }
}

namespace {

struct ChildSizes
{
    float min, preferred, flexible;
};

// An uncontrolled child gives its current size as both min and preferred, so it is not squeezed.
// Force expand still gives it a flexible share, which widens its cell but not the child.
ChildSizes GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand)
{
    ChildSizes s{};
    if (!controlSize) {
        s.min = child.rect().size()[axis];
        s.preferred = s.min;
        s.flexible = 0;
    } else {
        s.min = LayoutUtility::GetMinSize(child, axis);
        s.preferred = LayoutUtility::GetPreferredSize(child, axis);
        s.flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (forceExpand)
        s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

} // namespace

float HorizontalOrVerticalLayoutGroup::TotalSize(int axis, bool isVertical, bool preferred) const
{
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    bool alongOther = isVertical ^ (axis == 1);
    float total = pad;
    auto children = rectChildren();
    for (RectTransform* c : children) {
        ChildSizes s = GetChildSizes(*c, axis, control, expand);
        float size = preferred ? s.preferred : s.min;
        // Along the line, total padding 10 and children of 30 and 50 with spacing 5 come to 10 +
        // 35 + 55 - 5 = 95; across it the largest child plus padding counts, here 60.
        total = alongOther ? std::max(size + pad, total) : total + size + spacing;
    }
    if (!alongOther && !children.empty())
        total -= spacing;
    return total;
}

float HorizontalOrVerticalLayoutGroup::TotalMin(int axis, bool isVertical) const
{
    return TotalSize(axis, isVertical, false);
}

float HorizontalOrVerticalLayoutGroup::TotalPreferred(int axis, bool isVertical) const
{
    return std::max(TotalSize(axis, isVertical, true), TotalMin(axis, isVertical));
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical)
{
    RectTransform* rt = rectTransform();
    if (!rt)
        return;
    float size = rt->rect().size()[axis];
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float alignment = AlignmentOnAxis(axis);
    bool alongOther = isVertical ^ (axis == 1);
    float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    auto children = rectChildren();
    if (reverseArrangement)
        std::reverse(children.begin(), children.end());

    if (alongOther) {
        float inner = size - pad;
        for (RectTransform* c : children) {
            ChildSizes s = GetChildSizes(*c, axis, control, expand);
            float hi = s.flexible > 0 ? size : s.preferred;
            // std::clamp needs a lower bound no higher than the upper, hence the inner max. With
            // size 100, padding 20, min 30 and preferred 50, an inflexible child gets 50 and a
            // flexible one 80.
            float required = std::clamp(inner, s.min, std::max(s.min, hi));
            float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(c, axis, start, required);
            } else {
                float offsetInCell = (required - c->rect().size()[axis]) * alignment;
                SetChildPositionAlongAxis(c, axis, start + offsetInCell);
            }
        }
        return;
    }

    float pos = axis == 0 ? padding.left : padding.top;
    float totalMin = 0, totalPreferred = 0, totalFlexible = 0;
    {
        totalMin = TotalMin(axis, isVertical);
        totalPreferred = TotalPreferred(axis, isVertical);
        for (RectTransform* c : children)
            totalFlexible += GetChildSizes(*c, axis, control, expand).flexible;
    }
    // Room beyond the preferred total is shared by flexible weight: 100 spare over weights 1 and 3
    // gives 25 and 75.
    float flexibleMultiplier = 0;
    float surplus = size - totalPreferred;
    if (surplus > 0) {
        // totalPreferred includes the padding and StartOffset adds it again, so it is taken off
        // here.
        if (totalFlexible == 0)
            pos = StartOffset(axis, totalPreferred - pad);
        else
            flexibleMultiplier = surplus / totalFlexible;
    }
    // Between the two totals all children grow in step: size 150 with totals 100 and 200 gives
    // 0.5. Equal totals would divide by zero; below the min total the factor stays 0 and the
    // children overflow.
    float lerp = 0;
    if (totalMin != totalPreferred)
        lerp = std::clamp((size - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f);
    for (RectTransform* c : children) {
        ChildSizes s = GetChildSizes(*c, axis, control, expand);
        float childSize = s.min + (s.preferred - s.min) * lerp + s.flexible * flexibleMultiplier;
        if (control) {
            SetChildAlongAxis(c, axis, pos, childSize);
        } else {
            float offsetInCell = (childSize - c->rect().size()[axis]) * alignment;
            SetChildPositionAlongAxis(c, axis, pos + offsetInCell);
        }
        pos += childSize + spacing;
    }
}

// Widths are set first, so a height that depends on the width is measured against the new one.
void HorizontalLayoutGroup::SetLayout()
{
    SetChildrenAlongAxis(0, false);
    SetChildrenAlongAxis(1, false);
}

void VerticalLayoutGroup::SetLayout()
{
    SetChildrenAlongAxis(0, true);
    SetChildrenAlongAxis(1, true);
}

} // namespace Engine::UI
