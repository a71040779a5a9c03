/*
 * Fills the screen's button table at init and looks its groups up by name. The group table is
 * built on the first lookup and then reused, so groups added or renamed later appear only after
 * UpdateGroupList runs again.
 */
#include "presentation/ui/UIScreen.h"

#include "engine/core/Format.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Debug.h"
#include "presentation/ui/UIGroup.h"
#include "presentation/ui/UITaskLauncher.h"

namespace Corvane::UI {

void UIScreen::OnInit(const UIBaseParametersPtr&)
{
    UpdateButtonsList();
}

void UIScreen::OnButtonPress(const std::string&)
{
    UITaskLauncher::Execute("ButtonPressed");
}

Groups::GroupsTable& UIScreen::GroupList()
{
    if (!groupsBuilt_)
        UpdateGroupList();
    return groups_;
}

void UIScreen::UpdateGroupList()
{
    // Set even when the search finds nothing, so a screen without groups is not searched again at
    // each lookup.
    groupsBuilt_ = true;
    groups_.clear();
    for (Groups::UIGroup* group : gameObject().GetComponentsInChildren<Groups::UIGroup>(true)) {
        if (groups_.count(group->Name))
            Engine::Debug::LogError("Duplicated group name: " + group->Name);
        // When two groups share a name, the one found later stays.
        groups_[group->Name] = Engine::Ref<Groups::UIGroup>(group);
    }
}

Groups::UIGroup* UIScreen::GetGroup(const std::string& name)
{
    auto& table = GroupList();
    auto it = table.find(name);
    if (it == table.end() || !it->second) {
        Engine::Debug::LogError(Engine::Format("Missing UIGroup {0}", name));
        return nullptr;
    }
    return it->second.get();
}

void UIScreen::SetGroupVisible(const std::string& name, bool visible)
{
    if (Groups::UIGroup* group = GetGroup(name))
        group->SetVisible(visible);
}

} // namespace Corvane::UI
