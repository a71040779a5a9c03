/*
 * Sends left clicks through Press, which alone raises onClick; clicks of other buttons are dropped
 * before that.
 */
#include "engine/ui/Button.h"

namespace Engine::UI {

bool Button::Press()
{
    if (!isActiveAndEnabled() || !IsInteractable())
        return false;
    onClick.Invoke();
    return true;
}

void Button::OnPointerClick(PointerEventData& e)
{
    if (e.button != PointerEventData::InputButton::Left)
        return;
    Press();
}

} // namespace Engine::UI
