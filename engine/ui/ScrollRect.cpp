/*
 * Moves a content rectangle inside a viewport by dragging, inertia, a spring or normalized
 * positions. Measuring happens in the viewport's local space: UpdateBounds caches both rectangles,
 * and CalculateOffset reads only that cache to tell how far the content must shift to cover the
 * view. The cache therefore has to be refreshed after the content moves and before an offset is
 * asked for. Drag handlers place the content directly, while LateUpdate glides it between drags
 * and raises onValueChanged by comparing with the state it stored last.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

void ScrollRect::Awake()
{
    RectTransform::Ensure(gameObject());
}

void ScrollRect::SetContent(RectTransform* content)
{
    content_ = content;
    // Makes the next LateUpdate record the new content's state without raising onValueChanged.
    hasPrev_ = false;
}

RectTransform* ScrollRect::viewport() const
{
    if (RectTransform* v = viewport_.get())
        return v;
    return dynamic_cast<RectTransform*>(&transform());
}

void ScrollRect::SetViewport(RectTransform* viewport)
{
    viewport_ = viewport;
}

// Moves current towards target like a damped spring. The caller keeps velocity between calls, as
// each step builds on it.
float ScrollRect::SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime)
{
    // Keeps a smoothTime of 0 from dividing by zero.
    smoothTime = std::max(0.0001f, smoothTime);
    if (deltaTime <= 0)
        return current;
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates e^-x without calling exp: x = 1 gives 1 / 2.715, about 0.368.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the step went past the target: from 0 towards 10, an output of 10.4 becomes 10 and
    // the velocity 0, so the spring doesn't swing over.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = (output - originalTo) / deltaTime;
    }
    return output;
}

// The result grows with the overstretch but stays below viewSize: 100 over in a view of 400 gives
// about 48.
float ScrollRect::RubberDelta(float overStretching, float viewSize)
{
    if (viewSize <= 0)
        return 0;
    float sign = overStretching < 0 ? -1.0f : 1.0f;
    return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}

void ScrollRect::UpdateBounds()
{
    RectTransform* view = viewport();
    RectTransform* content = content_.get();
    viewBounds_ = view ? view->rect() : Rect();
    if (!content || !view) {
        contentBounds_ = Rect();
        return;
    }
    // Going through world corners takes in the content's scale and rotation; the loop builds the
    // upright box around them.
    auto corners = content->GetWorldCorners();
    glm::vec2 mn(std::numeric_limits<float>::max()), mx(std::numeric_limits<float>::lowest());
    for (auto& c : corners) {
        glm::vec2 p(view->InverseTransformPoint(c));
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    glm::vec2 size = mx - mn;
    glm::vec2 center = (mn + mx) * 0.5f;
    // Content smaller than the view is treated as the view's size around its pivot.
    glm::vec2 excess = viewBounds_.size() - size;
    for (int axis = 0; axis < 2; ++axis)
        if (excess[axis] > 0) {
            // A content 100 high with pivot y 1 in a view 300 high has excess 200, so the centre
            // drops by 100 and the top edge stays put. Unpadded, it would leave a gap wherever it
            // stood.
            center[axis] -= excess[axis] * (content->pivot()[axis] - 0.5f);
            size[axis] = viewBounds_.size()[axis];
        }
    contentBounds_ = Rect(center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y);
}

// delta is a move not yet made; the result is the correction to add to it. The small tolerance
// keeps rounding noise from counting as a gap.
glm::vec2 ScrollRect::CalculateOffset(const glm::vec2& delta) const
{
    glm::vec2 offset(0.0f);
    if (movementType == MovementType::Unrestricted)
        return offset;
    glm::vec2 mn = contentBounds_.position(), mx = mn + contentBounds_.size();
    glm::vec2 vmn = viewBounds_.position(), vmx = vmn + viewBounds_.size();
    if (horizontal) {
        mn.x += delta.x;
        mx.x += delta.x;
        // A negative minOffset is a gap on the left: view 0..300, content 0..500 and delta 20 give
        // -20. The left edge is tested first and wins over the right.
        float maxOffset = vmx.x - mx.x, minOffset = vmn.x - mn.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        mn.y += delta.y;
        mx.y += delta.y;
        // On this axis the top edge is tested first, so it wins if both ends show a gap.
        float maxOffset = vmx.y - mx.y, minOffset = vmn.y - mn.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

bool ScrollRect::LocalCursor(const PointerEventData& e, glm::vec2& out) const
{
    RectTransform* view = viewport();
    Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    if (!view || !canvas)
        return false;
    // The viewport's space is used because it stays still while the content moves under the
    // cursor.
    out = glm::vec2(view->InverseTransformPoint(canvas->ScreenToWorld(e.position)));
    return true;
}

void ScrollRect::SetContentAnchoredPosition(const glm::vec2& position)
{
    RectTransform* content = content_.get();
    if (!content)
        return;
    glm::vec2 p = position;
    glm::vec2 current = content->anchoredPosition();
    // A locked axis keeps its current value, whatever the caller computed.
    if (!horizontal)
        p.x = current.x;
    if (!vertical)
        p.y = current.y;
    if (p != current) {
        content->SetAnchoredPosition(p);
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e)
{
    if (e.button != PointerEventData::InputButton::Left)
        return;
    // Stops a running glide before a drag has begun.
    velocity_ = glm::vec2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& e)
{
    if (e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content_)
        return;
    UpdateBounds();
    if (!LocalCursor(e, pointerStartLocal_))
        return;
    contentStartPosition_ = content_->anchoredPosition();
    // Set last, so a failed cursor lookup leaves no drag for OnDrag to continue.
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e)
{
    if (!dragging_ || e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content_)
        return;
    glm::vec2 local;
    if (!LocalCursor(e, local))
        return;
    UpdateBounds();
    // Measured from the drag's start rather than the last event, so clamping and resistance don't
    // add up and the content returns with the cursor.
    glm::vec2 position = contentStartPosition_ + (local - pointerStartLocal_);
    glm::vec2 offset = CalculateOffset(position - content_->anchoredPosition());
    // Brings the content fully back to the edge; the elastic branch then gives part of it up
    // again. Pulled 100 too far in a view of 400, it rests about 48 beyond the edge.
    position += offset;
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0)
            position.x -= RubberDelta(offset.x, viewBounds_.width);
        if (offset.y != 0)
            position.y -= RubberDelta(offset.y, viewBounds_.height);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e)
{
    if (e.button != PointerEventData::InputButton::Left)
        return;
    dragging_ = false;
}

void ScrollRect::OnDisable()
{
    // Ends the drag here, so that enabling the view again resumes neither drag nor glide.
    dragging_ = false;
    velocity_ = glm::vec2(0.0f);
}

void ScrollRect::LateUpdate()
{
    RectTransform* content = content_.get();
    if (!content)
        return;
    UpdateBounds();
    float dt = Time::unscaledDeltaTime();
    glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
    if (!dragging_ && dt > 0 && (offset != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f))) {
        glm::vec2 position = content->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // An axis outside its limits follows the spring alone; inertia applies to it only once
            // it is back inside.
            if (movementType == MovementType::Elastic && offset[axis] != 0) {
                float speed = velocity_[axis];
                position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity, dt);
                // Slow remainders are cut to 0 so that the movement comes to rest.
                if (std::abs(speed) < 1)
                    speed = 0;
                velocity_[axis] = speed;
            } else if (inertia) {
                // The power of dt makes the decay independent of frame rate: at 0.135, a speed of
                // 1000 is 135 after one second, however many frames that took.
                velocity_[axis] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity_[axis]) < 1)
                    velocity_[axis] = 0;
                position[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            // The cached bounds still belong to the old position, so the planned move is passed as
            // the delta.
            offset = CalculateOffset(position - content->anchoredPosition());
            position += offset;
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        glm::vec2 newVelocity = (content->anchoredPosition() - prevPosition_) / dt;
        // Blends towards the measured speed, by a fifth at dt 0.02, so the release speed doesn't
        // hang on a single frame. The cap prevents overshooting on long frames.
        velocity_ = velocity_ + (newVelocity - velocity_) * std::min(dt * 10.0f, 1.0f);
    }
    glm::vec2 now = content->anchoredPosition();
    // A resized view or content counts as a change too, since it alters the normalized position.
    if (!hasPrev_ || viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ || now != prevPosition_) {
        bool first = !hasPrev_;
        // Stored before the event is raised, so a move made by a handler is noticed in the next
        // frame.
        prevPosition_ = now;
        prevViewBounds_ = viewBounds_;
        prevContentBounds_ = contentBounds_;
        hasPrev_ = true;
        if (!first)
            onValueChanged.Invoke(normalizedPosition());
    }
}

float ScrollRect::NormalizedAxis(int axis)
{
    UpdateBounds();
    float contentSize = contentBounds_.size()[axis], viewSize = viewBounds_.size()[axis];
    float contentMin = contentBounds_.position()[axis], viewMin = viewBounds_.position()[axis];
    // Content that fits has no range to divide by, so the answer is just one end or the other.
    if (contentSize <= viewSize || std::abs(contentSize - viewSize) < 0.0001f)
        return viewMin > contentMin ? 1.0f : 0.0f;
    // Content 500 in a view of 300 hides 200; with its lower edge 50 below the view's, the result
    // is 50 / 200 = 0.25.
    return (viewMin - contentMin) / (contentSize - viewSize);
}

// The inverse of NormalizedAxis: 0.25 with 200 hidden puts the content's lower edge 50 below the
// view's. The value isn't clamped, so one outside 0..1 goes past the edge.
void ScrollRect::SetNormalizedAxis(float value, int axis)
{
    RectTransform* content = content_.get();
    if (!content)
        return;
    UpdateBounds();
    float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
    float contentBoundsMin = viewBounds_.position()[axis] - value * hidden;
    float delta = contentBoundsMin - contentBounds_.position()[axis];
    if (std::abs(delta) > 0.0001f) {
        glm::vec2 p = content->anchoredPosition();
        p[axis] += delta;
        content->SetAnchoredPosition(p);
        // A glide still running would carry the content off the requested position.
        velocity_[axis] = 0;
        UpdateBounds();
    }
}

glm::vec2 ScrollRect::normalizedPosition()
{
    return glm::vec2(NormalizedAxis(0), NormalizedAxis(1));
}

// The content moves at once, but listeners hear of it in the next LateUpdate.
void ScrollRect::SetNormalizedPosition(const glm::vec2& v)
{
    SetNormalizedAxis(v.x, 0);
    SetNormalizedAxis(v.y, 1);
}

float ScrollRect::horizontalNormalizedPosition()
{
    return NormalizedAxis(0);
}

void ScrollRect::SetHorizontalNormalizedPosition(float v)
{
    SetNormalizedAxis(v, 0);
}

float ScrollRect::verticalNormalizedPosition()
{
    return NormalizedAxis(1);
}

void ScrollRect::SetVerticalNormalizedPosition(float v)
{
    SetNormalizedAxis(v, 1);
}

} // namespace Engine::UI
