/*
 * Measures the object through LayoutUtility and resizes its rectangle on each constrained axis.
 * Enabling it only marks the layout dirty; the resize happens when SetLayout is called.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

void ContentSizeFitter::Awake()
{
    RectTransform::Ensure(gameObject());
}

void ContentSizeFitter::OnEnable()
{
    Canvas::MarkLayoutDirty();
}

void ContentSizeFitter::SetLayout()
{
    auto* rt = dynamic_cast<RectTransform*>(&transform());
    if (!rt)
        return;
    FitMode modes[2] = {horizontalFit, verticalFit};
    // Width is set before height is measured, so a height that depends on the width is taken at
    // the new one.
    for (int axis = 0; axis < 2; ++axis) {
        if (modes[axis] == FitMode::Unconstrained)
            continue;
        float size = modes[axis] == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis)
                                                     : LayoutUtility::GetPreferredSize(*rt, axis);
        if (rt->rect().size()[axis] != size)
            rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical,
                                          size);
    }
}

} // namespace Engine::UI
