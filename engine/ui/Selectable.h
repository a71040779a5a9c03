#pragma once
// Base of the controls: interactable unless switched off or under a canvas group that is not, with
// a state (normal, highlighted, pressed, disabled) shown as a colour tint of its target graphic.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEventData.h"

namespace Engine::UI {

class Graphic;

struct ColorBlock
{
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler
{
public:
    enum class SelectionState
    {
        Normal,
        Highlighted,
        Pressed,
        Disabled,
    };
    enum class Transition
    {
        None,
        ColorTint,
    };

    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    // Its own flag and the canvas groups above it.
    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }

    Graphic* targetGraphic() const { return targetGraphic_.get(); }
    void SetTargetGraphic(Graphic* graphic);
    // The tint replaces the target graphic's colour, so it is off unless asked for.
    Transition transition = Transition::None;
    ColorBlock colors;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

    void Awake() override;
    void OnDisable() override;

protected:
    // Shows the current state on the target graphic.
    void UpdateVisualState();

private:
    bool interactable_ = true;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    Ref<Graphic> targetGraphic_;
};

} // namespace Engine::UI
