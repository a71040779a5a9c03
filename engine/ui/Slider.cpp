/*
 * Keeps a value inside a range and mirrors it in the anchors of a fill and a handle. Code and
 * pointer input both end in Set, which clamps, stores, redraws and then raises the event. Pointer
 * positions are first turned into a 0 to 1 fraction along the slider's axis.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

float Slider::Clamp(float v) const
{
    // The limits may be given in reverse; std::clamp needs the lower one first.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers_)
        v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify)
{
    // NaN would pass through the clamp and, being equal to nothing, would count as a change on
    // every call.
    if (std::isnan(v))
        return;
    float next = Clamp(v);
    // An unchanged value is still redrawn because the limits may have moved: 5 is at 0.5 in 0 to
    // 10, but at 0.25 in 0 to 20.
    if (next == value_) {
        UpdateVisuals();
        return;
    }
    value_ = next;
    UpdateVisuals();
    if (notify)
        onValueChanged.Invoke(value_);
}

void Slider::SetMinValue(float v)
{
    minValue_ = v;
    // Setting the value again pulls it into the new range, with an event if that moves it.
    Set(value_, true);
}

void Slider::SetMaxValue(float v)
{
    maxValue_ = v;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole)
{
    wholeNumbers_ = whole;
    Set(value_, true);
}

void Slider::SetDirection(Direction d)
{
    direction_ = d;
    UpdateVisuals();
}

float Slider::normalizedValue() const
{
    // An empty range would divide by zero.
    if (minValue_ == maxValue_)
        return 0;
    // Reversed limits work too: 4 between 10 and 0 gives -6 / -10 = 0.6.
    return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float v)
{
    SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(v, 0.0f, 1.0f));
}

void Slider::SetFillRect(RectTransform* rect)
{
    fillRect_ = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect)
{
    handleRect_ = rect;
    UpdateVisuals();
}

void Slider::UpdateVisuals()
{
    float n = normalizedValue();
    int axis = direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
    bool reverse = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    if (RectTransform* fill = fillRect_.get()) {
        glm::vec2 mn = fill->anchorMin(), mx = fill->anchorMax();
        // At 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed; the other axis keeps its
        // anchors.
        mn[axis] = reverse ? 1 - n : 0;
        mx[axis] = reverse ? 1 : n;
        fill->SetAnchorMin(mn);
        fill->SetAnchorMax(mx);
    }
    if (RectTransform* handle = handleRect_.get()) {
        glm::vec2 mn = handle->anchorMin(), mx = handle->anchorMax();
        mn[axis] = mx[axis] = reverse ? 1 - n : n;
        handle->SetAnchorMin(mn);
        handle->SetAnchorMax(mx);
    }
}

void Slider::UpdateFromPointer(const PointerEventData& e)
{
    auto* rt = dynamic_cast<RectTransform*>(&transform());
    Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    if (!rt || !canvas)
        return;
    glm::vec3 local = rt->InverseTransformPoint(canvas->ScreenToWorld(e.position));
    Rect r = rt->rect();
    int axis = direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
    float size = r.size()[axis];
    if (size <= 0)
        return;
    // With the rectangle starting at -100 and 200 wide, a local x of -50 gives 0.25, or 0.75 after
    // the reversal below.
    float n = std::clamp((local[axis] - r.position()[axis]) / size, 0.0f, 1.0f);
    if (direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom)
        n = 1 - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e)
{
    // The base records the press and updates the tint before the value moves.
    Selectable::OnPointerDown(e);
    if (isActiveAndEnabled() && IsInteractable() && e.button == PointerEventData::InputButton::Left)
        UpdateFromPointer(e);
}

void Slider::OnDrag(PointerEventData& e)
{
    if (isActiveAndEnabled() && IsInteractable() && e.button == PointerEventData::InputButton::Left)
        UpdateFromPointer(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e)
{
    e.useDragThreshold = false;
}

} // namespace Engine::UI
