/*
 * Keeps a rectangle placed relative to its parent's rectangle by anchors, pivot, size delta and
 * anchored position. The local position is derived from these, but it can also be moved directly,
 * so appliedLocal_ remembers the last value both sides agreed on. Setters first take in such
 * outside moves, then change their field and reapply the position. Size and pivot changes run on
 * down through the child rectangles and mark the canvas layout dirty.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace Engine::UI {

SceneObject* RectTransform::CreateObject(const std::string& name, SceneObject* parent)
{
    SceneObject* o = SceneObject::CreateWith<RectTransform>(name, parent);
    if (auto* rt = dynamic_cast<RectTransform*>(&o->transform()))
        rt->Recalculate();
    return o;
}

// Works the anchored position back from the local position the new transform has, so the object
// stays where it is. Setting lastParent_ keeps the next OnTransformChanged from taking the current
// parent for a new one.
RectTransform* RectTransform::Ensure(SceneObject& object)
{
    if (auto* rt = dynamic_cast<RectTransform*>(&object.transform()))
        return rt;
    auto* rt = object.AddComponent<RectTransform>();
    rt->lastParent_ = rt->parent();
    rt->anchoredPosition_ = glm::vec2(rt->localPosition()) - rt->AnchorReference();
    rt->appliedLocal_ = glm::vec2(rt->localPosition());
    rt->applied_ = true;
    return rt;
}

Rect RectTransform::ParentRect() const
{
    if (auto* p = dynamic_cast<const RectTransform*>(parent()))
        return p->rect();
    return Rect();
}

Rect RectTransform::rect() const
{
    return RectIn(ParentRect());
}

// The result is in local space with the pivot at the origin. A parent 200 wide, anchors 0 to 1 and
// size delta -20 give width 180, and with pivot 0.5 an x from -90 to 90.
Rect RectTransform::RectIn(const Rect& pr) const
{
    glm::vec2 size = pr.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    return Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
}

glm::vec2 RectTransform::AnchorReference() const
{
    Rect pr = ParentRect();
    glm::vec2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return pr.position() + pr.size() * anchor;
}

// An outside move is added as a difference: local x going from 10 to 15 adds 5 to the anchored x.
// It has to run before a setter changes anything, or ApplyPosition would overwrite that move.
void RectTransform::SyncFromLocalPosition() const
{
    glm::vec2 local(localPosition());
    if (!applied_) {
        anchoredPosition_ = local - AnchorReference();
        appliedLocal_ = local;
        applied_ = true;
    } else if (local != appliedLocal_) {
        anchoredPosition_ += local - appliedLocal_;
        appliedLocal_ = local;
    }
}

void RectTransform::ApplyPosition()
{
    glm::vec2 target = AnchorReference() + anchoredPosition_;
    glm::vec3 lp = localPosition();
    if (lp.x != target.x || lp.y != target.y)
        SetLocalPosition(glm::vec3(target, lp.z));
    appliedLocal_ = target;
    applied_ = true;
}

void RectTransform::RecalculateChildren()
{
    for (Transform* child : children())
        if (auto* rt = dynamic_cast<RectTransform*>(child))
            rt->Recalculate();
}

void RectTransform::Recalculate()
{
    SyncFromLocalPosition();
    ApplyPosition();
    RecalculateChildren();
}

void RectTransform::Changed()
{
    ApplyPosition();
    RecalculateChildren();
    Canvas::MarkLayoutDirty();
}

glm::vec2 RectTransform::anchoredPosition() const
{
    SyncFromLocalPosition();
    return anchoredPosition_;
}

void RectTransform::SetAnchorMin(const glm::vec2& v)
{
    SyncFromLocalPosition();
    anchorMin_ = v;
    Changed();
}

void RectTransform::SetAnchorMax(const glm::vec2& v)
{
    SyncFromLocalPosition();
    anchorMax_ = v;
    Changed();
}

void RectTransform::SetPivot(const glm::vec2& v)
{
    SyncFromLocalPosition();
    pivot_ = v;
    Changed();
}

void RectTransform::SetAnchoredPosition(const glm::vec2& v)
{
    SyncFromLocalPosition();
    anchoredPosition_ = v;
    // Children are placed relative to this rectangle, whose size and pivot stay the same, so they
    // need no recalculation.
    ApplyPosition();
    Canvas::MarkLayoutDirty();
}

void RectTransform::SetSizeDelta(const glm::vec2& v)
{
    SyncFromLocalPosition();
    sizeDelta_ = v;
    Changed();
}

glm::vec2 RectTransform::offsetMin() const
{
    return anchoredPosition() - sizeDelta_ * pivot_;
}

glm::vec2 RectTransform::offsetMax() const
{
    return anchoredPosition() + sizeDelta_ * (glm::vec2(1.0f) - pivot_);
}

void RectTransform::SetOffsetMin(const glm::vec2& v)
{
    glm::vec2 offset = v - offsetMin();
    SyncFromLocalPosition();
    sizeDelta_ -= offset;
    anchoredPosition_ += offset * (glm::vec2(1.0f) - pivot_);
    Changed();
}

void RectTransform::SetOffsetMax(const glm::vec2& v)
{
    glm::vec2 offset = v - offsetMax();
    SyncFromLocalPosition();
    sizeDelta_ += offset;
    anchoredPosition_ += offset * pivot_;
    Changed();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    int i = axis == Axis::Horizontal ? 0 : 1;
    glm::vec2 delta = sizeDelta_;
    // Solves RectIn for the size delta: size 150 in a parent of 200 with anchors 0.25 and 0.75
    // gives 150 - 100 = 50.
    delta[i] = size - ParentRect().size()[i] * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(delta);
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const
{
    Rect r = rect();
    glm::mat4 m = localToWorldMatrix();
    auto world = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    return {world(r.xMin(), r.yMin()), world(r.xMin(), r.yMax()), world(r.xMax(), r.yMax()), world(r.xMax(), r.yMin())};
}

// Tests in local space, so rotation and scale are accounted for; local z is ignored and the edges
// count as inside.
bool RectTransform::ContainsWorldPoint(const glm::vec3& worldPoint) const
{
    glm::vec3 local = InverseTransformPoint(worldPoint);
    Rect r = rect();
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

// If the local position still equals the applied one after a parent change, the anchored position
// is kept and the object moves to fit the new parent's rectangle. Otherwise the new local position
// wins and the anchored one is recomputed from it.
void RectTransform::OnTransformChanged()
{
    if (parent() != lastParent_) {
        // A new parent: the local values were kept (SetParent without world placement) unless the
        // local position moved with it.
        lastParent_ = parent();
        glm::vec2 local(localPosition());
        if (applied_ && local != appliedLocal_)
            anchoredPosition_ = local - AnchorReference();
        ApplyPosition();
        RecalculateChildren();
    } else {
        SyncFromLocalPosition();
    }
    Canvas::MarkLayoutDirty();
}

} // namespace Engine::UI
