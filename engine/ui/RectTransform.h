#pragma once
// A transform placed inside its parent's rectangle by anchors, pivot, anchored position and size delta.
//
// The anchored position is kept when the parent's rectangle changes; a move of the local position by
// other code (a tween, SetPosition) is taken into the anchored position.
#include <array>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Rect.h"

namespace Engine {
class SceneObject;
}

namespace Engine::UI {

class RectTransform : public Transform
{
public:
    enum class Axis
    {
        Horizontal,
        Vertical,
    };

    // A new active object carrying a rect transform (a root of the active scene, or a child of parent).
    static SceneObject* CreateObject(const std::string& name, SceneObject* parent = nullptr);
    // The object's rect transform, replacing a plain transform when it has none.
    static RectTransform* Ensure(SceneObject& object);

    std::string TypeName() const override { return "RectTransform"; }

    glm::vec2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(const glm::vec2& v);
    glm::vec2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(const glm::vec2& v);
    glm::vec2 pivot() const { return pivot_; }
    void SetPivot(const glm::vec2& v);
    glm::vec2 anchoredPosition() const;
    void SetAnchoredPosition(const glm::vec2& v);
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const glm::vec2& v);
    // The corners' offsets from their anchors.
    glm::vec2 offsetMin() const;
    void SetOffsetMin(const glm::vec2& v);
    glm::vec2 offsetMax() const;
    void SetOffsetMax(const glm::vec2& v);
    // Sets the size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in local coordinates (the pivot at the origin).
    Rect rect() const;
    // The rectangle it would have inside a parent rectangle (walks no parents).
    Rect RectIn(const Rect& parentRect) const;
    // Corners in world space: bottom left, top left, top right, bottom right.
    std::array<glm::vec3, 4> GetWorldCorners() const;
    // The parent's rectangle, or an empty one at the origin when the parent has none.
    Rect ParentRect() const;
    // Whether a world point, taken into this rectangle's plane, lies inside it.
    bool ContainsWorldPoint(const glm::vec3& worldPoint) const;

    // Re-applies the anchors to this rectangle and everything below it (done by every setter).
    void Recalculate();

    void OnTransformChanged() override;

private:
    glm::vec2 AnchorReference() const;
    void SyncFromLocalPosition() const;
    void ApplyPosition();
    void RecalculateChildren();
    void Changed();

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 sizeDelta_{100.0f};
    mutable glm::vec2 anchoredPosition_{0.0f};
    // The local position last set from the anchors; a difference means someone moved us.
    mutable glm::vec2 appliedLocal_{0.0f};
    mutable bool applied_ = false;
    const Transform* lastParent_ = nullptr;
};

} // namespace Engine::UI
