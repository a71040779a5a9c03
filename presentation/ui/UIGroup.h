#pragma once
#include <string>

#include "engine/core/Component.h"

namespace Corvane::UI::Groups {

// A named part of a screen that can be shown and hidden by name.
class UIGroup : public Engine::Behaviour
{
public:
    std::string TypeName() const override { return "UIGroup"; }

    std::string Name;

    void SetVisible(bool visible) { gameObject().SetActive(visible); }
};

} // namespace Corvane::UI::Groups
