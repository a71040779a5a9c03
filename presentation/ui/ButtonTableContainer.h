#pragma once
// The button container of screens and popups: the owner's button table, built at UpdateButtonsList
// and on first use; presses go to OnButtonPress while the owner lives.
#include <string>

#include "presentation/ui/ButtonTable.h"
#include "presentation/ui/IButtonsContainer.h"

namespace Engine {
class Component;
}

namespace Corvane::UI {

class ButtonTableContainer : public IButtonsContainer
{
public:
    ButtonsTable& ButtonsList() override;
    Engine::Transform* ButtonsContainer() override;
    void SetButtonVisible(const std::string& name, bool visible) override;
    void SetButtonInteractable(const std::string& name, bool interactable) override;
    void SetAllButtonsInteractable(bool interactable) override;
    void SetAllButtonsVisible(bool visible) override;
    void UpdateButtonsList();

    virtual void OnButtonPress(const std::string& name) = 0;

protected:
    // The component whose object holds the buttons.
    virtual Engine::Component& ButtonsOwner() = 0;

private:
    ButtonTable& Table();
    ButtonTable buttons_;
};

} // namespace Corvane::UI
