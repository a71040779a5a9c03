/*
 * Holds an on/off state, shows it through a graphic and settles it with an optional group. Clicks
 * and code both change it in Set, where the group may refuse a switch-off.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace Engine::UI {

void Toggle::SetGroup(ToggleGroup* group)
{
    if (group_.get() == group)
        return;
    if (ToggleGroup* old = group_.get())
        old->UnregisterToggle(this);
    group_ = group;
    if (group) {
        group->RegisterToggle(this);
        // A toggle that joins while on takes over, switching the group's others off with their
        // events.
        if (isOn_)
            group->NotifyToggleOn(this);
    }
}

void Toggle::SetGraphic(Graphic* graphic)
{
    graphic_ = graphic;
    ShowGraphic();
}

void Toggle::ShowGraphic()
{
    if (Graphic* g = graphic_.get())
        g->SetEnabled(isOn_);
}

void Toggle::Set(bool on, bool notify)
{
    if (on == isOn_)
        return;
    ToggleGroup* g = group_.get();
    // The last toggle on in a group that needs one stays on.
    if (!on && g && !g->allowSwitchOff && !g->forcingOff_ && g->isActiveAndEnabled()) {
        bool otherOn = false;
        for (Toggle* t : g->toggles())
            if (t != this && t->isOn_)
                otherOn = true;
        if (!otherOn)
            return;
    }
    // Stored before the group is told, and the others switch off first, so their events come
    // before this one's.
    isOn_ = on;
    if (on && g)
        g->NotifyToggleOn(this, notify);
    ShowGraphic();
    if (notify)
        onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& e)
{
    if (e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !IsInteractable())
        return;
    SetIsOn(!isOn_);
}

void Toggle::OnDestroy()
{
    if (ToggleGroup* g = group_.get())
        g->UnregisterToggle(this);
}

} // namespace Engine::UI
