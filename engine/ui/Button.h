#pragma once
// A control that reports clicks to its listeners while interactable.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine::UI {

class Button : public Selectable, public IPointerClickHandler
{
public:
    std::string TypeName() const override { return "Button"; }

    Event<> onClick;

    void OnPointerClick(PointerEventData& e) override;
    // A click from code (the same checks as a pointer click); false when it was refused.
    bool Press();
};

} // namespace Engine::UI
