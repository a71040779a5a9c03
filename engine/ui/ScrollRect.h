#pragma once
// A scroll view: dragging moves its content inside the viewport; on release the content glides
// with inertia (velocity decays by decelerationRate per second) and, with elastic movement, springs
// back inside the viewport over about `elasticity` seconds. Runs on unscaled time.
// The drag handlers are virtual so that derived views can watch or change dragging.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/render/Rect.h"
#include "engine/ui/PointerEventData.h"

namespace Engine::UI {

class RectTransform;

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler
{
public:
    enum class MovementType
    {
        Unrestricted,
        Elastic,
        Clamped,
    };

    std::string TypeName() const override { return "ScrollRect"; }

    RectTransform* content() const { return content_.get(); }
    void SetContent(RectTransform* content);
    // The visible area; the scroll view's own rectangle when none is set.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* viewport);

    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;

    glm::vec2 velocity() const { return velocity_; }
    void SetVelocity(const glm::vec2& v) { velocity_ = v; }
    void StopMovement() { velocity_ = glm::vec2(0.0f); }
    bool dragging() const { return dragging_; }

    // 0 shows the content's left (bottom) edge, 1 its right (top) edge.
    glm::vec2 normalizedPosition();
    void SetNormalizedPosition(const glm::vec2& v);
    float horizontalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float v);
    float verticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float v);

    // Raised with the normalized position whenever the content moved.
    Event<glm::vec2> onValueChanged;

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
    static float RubberDelta(float overStretching, float viewSize);

protected:
    void SetContentAnchoredPosition(const glm::vec2& position);

private:
    void UpdateBounds();
    glm::vec2 CalculateOffset(const glm::vec2& delta) const;
    bool LocalCursor(const PointerEventData& e, glm::vec2& out) const;
    void SetNormalizedAxis(float value, int axis);
    float NormalizedAxis(int axis);

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    glm::vec2 velocity_{0.0f};
    bool dragging_ = false;
    glm::vec2 pointerStartLocal_{0.0f};
    glm::vec2 contentStartPosition_{0.0f};
    glm::vec2 prevPosition_{0.0f};
    Rect viewBounds_, contentBounds_, prevContentBounds_, prevViewBounds_;
    bool hasPrev_ = false;
};

} // namespace Engine::UI
