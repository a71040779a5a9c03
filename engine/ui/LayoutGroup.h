#pragma once
// Base of the layout groups: they place (and may size) their active children that do not ignore
// layout, inside the group's rectangle less its padding, aligned by childAlignment. Children are
// anchored to the group's top left. Layout runs with the canvas update (or on demand).
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"

namespace Engine::UI {

class RectTransform;

struct RectOffset
{
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

class LayoutGroup : public Behaviour, public ILayoutElement
{
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Places the children now.
    virtual void SetLayout() = 0;
    // The children taking part in the layout, in sibling order.
    std::vector<RectTransform*> rectChildren() const;
    RectTransform* rectTransform() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    // 0 left/top, 0.5 centre, 1 right/bottom along an axis.
    float AlignmentOnAxis(int axis) const;
    // Where a child of that size starts along the axis when the children take requiredSpace.
    float StartOffset(int axis, float requiredSpace) const;
    // Puts a child at pos (from the group's top or left edge) with the given size along the axis.
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
    static void SetChildPositionAlongAxis(RectTransform* child, int axis, float pos);
};

// Rows (horizontal) or columns (vertical) of children with spacing.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup
{
public:
    float spacing = 0;
    // Children get the spare room (when they control their size) or are spread out over it.
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    // The group sets its children's sizes from their min, preferred and flexible sizes.
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool reverseArrangement = false;

protected:
    void SetChildrenAlongAxis(int axis, bool isVertical);
    float TotalPreferred(int axis, bool isVertical) const;
    float TotalMin(int axis, bool isVertical) const;

private:
    // Children's min (or preferred) sizes along the axis, with padding and spacing.
    float TotalSize(int axis, bool isVertical, bool preferred) const;
};

} // namespace Engine::UI
