/*
 * Works out one of four states from the interactable flag, the canvas groups and two pointer
 * flags, and tints the target graphic to match. The pointer handlers only set flags and then call
 * UpdateVisualState, which derives the state afresh, so no stored state can fall out of step.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

void Selectable::Awake()
{
    RectTransform::Ensure(gameObject());
    // A graphic assigned earlier is kept; the lookup only fills an empty reference.
    if (!targetGraphic_)
        targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::SetInteractable(bool interactable)
{
    if (interactable_ == interactable)
        return;
    interactable_ = interactable;
    // Drops a press in progress, so switching back on before the release does not return to
    // Pressed.
    if (!interactable)
        pointerDown_ = false;
    UpdateVisualState();
}

bool Selectable::IsInteractable() const
{
    return interactable_ && CanvasGroup::IsInteractable(gameObject());
}

// The order of the tests is the priority: a control still held after the pointer left stays
// Pressed, because OnPointerExit clears only pointerInside_.
Selectable::SelectionState Selectable::currentSelectionState() const
{
    if (!IsInteractable())
        return SelectionState::Disabled;
    if (pointerDown_)
        return SelectionState::Pressed;
    if (pointerInside_)
        return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::SetTargetGraphic(Graphic* graphic)
{
    targetGraphic_ = graphic;
    UpdateVisualState();
}

void Selectable::UpdateVisualState()
{
    if (transition != Transition::ColorTint)
        return;
    Graphic* g = targetGraphic_.get();
    if (!g)
        return;
    switch (currentSelectionState()) {
    case SelectionState::Normal:
        g->SetColor(colors.normalColor);
        break;
    case SelectionState::Highlighted:
        g->SetColor(colors.highlightedColor);
        break;
    case SelectionState::Pressed:
        g->SetColor(colors.pressedColor);
        break;
    case SelectionState::Disabled:
        g->SetColor(colors.disabledColor);
        break;
    }
}

void Selectable::OnPointerDown(PointerEventData& e)
{
    if (e.button != PointerEventData::InputButton::Left)
        return;
    // A press that lands while the control is not interactable is not remembered, even if it
    // becomes interactable before the release.
    pointerDown_ = IsInteractable();
    UpdateVisualState();
}

void Selectable::OnPointerUp(PointerEventData& e)
{
    if (e.button != PointerEventData::InputButton::Left)
        return;
    pointerDown_ = false;
    UpdateVisualState();
}

void Selectable::OnPointerEnter(PointerEventData&)
{
    pointerInside_ = true;
    UpdateVisualState();
}

void Selectable::OnPointerExit(PointerEventData&)
{
    pointerInside_ = false;
    UpdateVisualState();
}

void Selectable::OnDisable()
{
    pointerDown_ = false;
    pointerInside_ = false;
}

} // namespace Engine::UI
