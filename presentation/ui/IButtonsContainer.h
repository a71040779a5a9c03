/*
 * Declares how other code reaches named buttons and groups without knowing the screen or popup
 * that holds them. Both tables are sorted by name, not by hierarchy order, and hold references
 * that can outlive their objects, so test an entry before using it.
 */
#pragma once
#include <map>
#include <string>

#include "engine/core/Object.h"

namespace Engine {
class Transform;
namespace UI {
class Button;
}
} // namespace Engine

namespace Corvane::UI {

using ButtonsTable = std::map<std::string, Engine::Ref<Engine::UI::Button>>;

class IButtonsContainer
{
public:
    virtual ~IButtonsContainer() = default;
    // Returned by reference, so changes a caller makes reach the container's own table.
    virtual ButtonsTable& ButtonsList() = 0;
    virtual Engine::Transform* ButtonsContainer() = 0;
    virtual void SetButtonVisible(const std::string& name, bool visible) = 0;
    virtual void SetButtonInteractable(const std::string& name, bool interactable) = 0;
    virtual void SetAllButtonsInteractable(bool interactable) = 0;
    virtual void SetAllButtonsVisible(bool visible) = 0;
};

} // namespace Corvane::UI

namespace Corvane::UI::Groups {

class UIGroup;
using GroupsTable = std::map<std::string, Engine::Ref<UIGroup>>;

class IGroupContainer
{
public:
    virtual ~IGroupContainer() = default;
    virtual GroupsTable& GroupList() = 0;
    virtual void UpdateGroupList() = 0;
    virtual UIGroup* GetGroup(const std::string& name) = 0;
    virtual void SetGroupVisible(const std::string& name, bool visible) = 0;
};

} // namespace Corvane::UI::Groups
