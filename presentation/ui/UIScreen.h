#pragma once
// Base of screens: the button table (built at each OnInit and on first use) and the group table.
#include "presentation/ui/ButtonTable.h"
#include "presentation/ui/IButtonsContainer.h"
#include "presentation/ui/UIBase.h"

namespace Corvane::UI {

class UIScreen : public UIBase, public IButtonsContainer, public Groups::IGroupContainer
{
public:
    std::string TypeName() const override { return "UIScreen"; }

    void OnInit(const UIBaseParametersPtr& parameters) override;

    ButtonsTable& ButtonsList() override;
    Engine::Transform* ButtonsContainer() override;
    void SetButtonVisible(const std::string& name, bool visible) override;
    void SetButtonInteractable(const std::string& name, bool interactable) override;
    void SetAllButtonsInteractable(bool interactable) override;
    void SetAllButtonsVisible(bool visible) override;
    void UpdateButtonsList();

    Groups::GroupsTable& GroupList() override;
    void UpdateGroupList() override;
    Groups::UIGroup* GetGroup(const std::string& name) override;
    void SetGroupVisible(const std::string& name, bool visible) override;

    // Starts the configured task "ButtonPressed"; derived screens may start another.
    virtual void OnButtonPress(const std::string& name);

private:
    ButtonTable& Table();
    ButtonTable buttons_;
    Groups::GroupsTable groups_;
    bool groupsBuilt_ = false;
};

} // namespace Corvane::UI
