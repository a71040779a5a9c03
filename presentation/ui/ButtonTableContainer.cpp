/*
 * Implements the button interface by passing each request to one table, which is built from the
 * owner's object when first needed. Buttons added later are found only after another
 * UpdateButtonsList call.
 */
#include "presentation/ui/ButtonTableContainer.h"

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace Corvane::UI {

void ButtonTableContainer::UpdateButtonsList()
{
    Engine::Component& owner = ButtonsOwner();
    // The listener holds this reference so that a press arriving after the owner is destroyed is
    // dropped before it touches this container.
    Engine::Ref<Engine::Component> alive(&owner);
    buttons_.Rebuild(owner.gameObject(), [alive, this](const std::string& name) {
        if (alive)
            OnButtonPress(name);
    });
}

// Access to the buttons goes through here, so callers need not call UpdateButtonsList first.
ButtonTable& ButtonTableContainer::Table()
{
    if (!buttons_.built())
        UpdateButtonsList();
    return buttons_;
}

ButtonsTable& ButtonTableContainer::ButtonsList()
{
    return Table().table();
}

Engine::Transform* ButtonTableContainer::ButtonsContainer()
{
    return &ButtonsOwner().transform();
}

void ButtonTableContainer::SetButtonVisible(const std::string& name, bool visible)
{
    Table().SetButtonVisible(name, visible);
}

void ButtonTableContainer::SetButtonInteractable(const std::string& name, bool interactable)
{
    Table().SetButtonInteractable(name, interactable);
}

void ButtonTableContainer::SetAllButtonsInteractable(bool interactable)
{
    Table().SetAllButtonsInteractable(interactable);
}

void ButtonTableContainer::SetAllButtonsVisible(bool visible)
{
    Table().SetAllButtonsVisible(visible);
}

} // namespace Corvane::UI
