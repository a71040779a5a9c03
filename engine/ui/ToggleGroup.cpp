/*
 * Tracks toggles through references that may go empty, and switches the others off when one goes
 * on. The work is shared with Toggle::Set, which calls in here and is called back for each other
 * toggle.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace Engine::UI {

std::vector<Toggle*> ToggleGroup::toggles() const
{
    std::vector<Toggle*> out;
    for (auto& t : toggles_)
        if (t)
            out.push_back(t.get());
    return out;
}

void ToggleGroup::RegisterToggle(Toggle* toggle)
{
    for (auto& t : toggles_)
        if (t.get() == toggle)
            return;
    toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle)
{
    // Also sweeps out references that have gone empty.
    toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                  [toggle](const Ref<Toggle>& t) { return !t || t.get() == toggle; }),
                   toggles_.end());
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback)
{
    // Lifts the rule in Toggle::Set that keeps the last toggle on. The loop walks a copy of the
    // list, so listeners may register or unregister meanwhile.
    forcingOff_ = true;
    for (Toggle* t : toggles())
        if (t != toggle)
            t->Set(false, sendCallback);
    forcingOff_ = false;
}

bool ToggleGroup::AnyTogglesOn() const
{
    return GetFirstActiveToggle() != nullptr;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const
{
    std::vector<Toggle*> out;
    for (Toggle* t : toggles())
        if (t->isOn())
            out.push_back(t);
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const
{
    for (Toggle* t : toggles())
        if (t->isOn())
            return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback)
{
    forcingOff_ = true;
    for (Toggle* t : toggles())
        t->Set(false, sendCallback);
    forcingOff_ = false;
}

} // namespace Engine::UI
