#pragma once
// Marks a direct child of a screen or popup; Init runs when the owner is created.
#include "engine/core/Component.h"

namespace Corvane::UI {

class UIPanel : public Engine::Behaviour
{
public:
    std::string TypeName() const override { return "UIPanel"; }
    virtual void Init() {}
};

} // namespace Corvane::UI
