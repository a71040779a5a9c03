#pragma once
// The key of a button in its screen's or popup's button table.
#include <string>

#include "engine/core/Component.h"

namespace Corvane::UI {

class ButtonId : public Engine::Behaviour
{
public:
    std::string TypeName() const override { return "ButtonId"; }

    std::string Id;

    // Id, or the object's name when Id is empty.
    std::string ComponentId() const { return Id.empty() ? gameObject().name() : Id; }
    virtual void Show() { gameObject().SetActive(true); }
    virtual void Hide() { gameObject().SetActive(false); }
};

} // namespace Corvane::UI
