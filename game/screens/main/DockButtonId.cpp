/*
 * Lets the base button switch first, then sets the label's colour and flips the off icon, passing
 * over either reference when it is not set.
 */
#include "game/screens/main/DockButtonId.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace Game::UI {

void DockButtonId::Show()
{
    ButtonId::Show();
    if (auto* t = coloreableText.get())
        t->SetColor(onTextColor);
    if (auto* o = iconOff.get())
        o->SetActive(false);
}

void DockButtonId::Hide()
{
    ButtonId::Hide();
    if (auto* t = coloreableText.get())
        t->SetColor(offTextColor);
    if (auto* o = iconOff.get())
        o->SetActive(true);
}

} // namespace Game::UI
