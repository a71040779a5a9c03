#pragma once
// Sizes its own rectangle to the min or preferred size of its object (a layout group's or a text's).
#include "engine/core/Component.h"

namespace Engine::UI {

class ContentSizeFitter : public Behaviour
{
public:
    enum class FitMode
    {
        Unconstrained,
        MinSize,
        PreferredSize,
    };

    std::string TypeName() const override { return "ContentSizeFitter"; }

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayout();
    void Awake() override;
    void OnEnable() override;
};

} // namespace Engine::UI
