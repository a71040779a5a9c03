#pragma once
// Buttons of the construction game's screens and popups that call back into their owner.
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace Game::UI {

// A click on button calls owner's action while the owner is alive; a missing button is left alone.
template <typename Owner>
void OnClickCall(const Engine::Ref<Engine::UI::Button>& button, Owner* owner, void (Owner::*action)())
{
    if (auto* b = button.get())
        b->onClick.Add([self = Engine::Ref<Owner>(owner), action] {
            if (auto* o = self.get())
                (o->*action)();
        });
}

} // namespace Game::UI
