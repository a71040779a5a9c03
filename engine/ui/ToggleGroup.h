#pragma once
// Keeps at most one of its toggles on (exactly one unless switching all off is allowed).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine::UI {

class Toggle;

class ToggleGroup : public Behaviour
{
public:
    std::string TypeName() const override { return "ToggleGroup"; }

    bool allowSwitchOff = false;

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // Turns the others off (with their events when sendCallback).
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    // Turns every toggle off, even when switching off is not allowed.
    void SetAllTogglesOff(bool sendCallback = true);
    std::vector<Toggle*> toggles() const;

private:
    friend class Toggle;
    std::vector<Ref<Toggle>> toggles_;
    bool forcingOff_ = false;
};

} // namespace Engine::UI
