#pragma once
// Scales its rectangle down, never up, so it fits inside its parent's with a margin: a panel laid out
// for a tall screen stays whole in a short, wide one.
#include "engine/core/Component.h"

namespace Engine::UI {

class FitInsideParent : public Behaviour
{
public:
    std::string TypeName() const override { return "FitInsideParent"; }

    // Kept free on each side, in the parent's units.
    float margin = 20.0f;

    // The scale that fits a size into a parent's size (1 when it fits already).
    static float ScaleFor(float width, float height, float parentWidth, float parentHeight, float margin);

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void Fit();
};

} // namespace Engine::UI
