#pragma once
// Base of screens: the button table (built at each OnInit and on first use) and the group table.
#include "presentation/ui/ButtonTableContainer.h"
#include "presentation/ui/UIBase.h"

namespace Corvane::UI {

class UIScreen : public UIBase, public ButtonTableContainer, public Groups::IGroupContainer
{
public:
    std::string TypeName() const override { return "UIScreen"; }

    void OnInit(const UIBaseParametersPtr& parameters) override;

    Groups::GroupsTable& GroupList() override;
    void UpdateGroupList() override;
    Groups::UIGroup* GetGroup(const std::string& name) override;
    void SetGroupVisible(const std::string& name, bool visible) override;

    // Starts the configured task "ButtonPressed"; derived screens may start another.
    void OnButtonPress(const std::string& name) override;

protected:
    Engine::Component& ButtonsOwner() override { return *this; }

private:
    Groups::GroupsTable groups_;
    bool groupsBuilt_ = false;
};

} // namespace Corvane::UI
