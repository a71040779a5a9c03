#pragma once
// Sets its canvas's scale factor from the screen size.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace Engine::UI {

class CanvasScaler : public Behaviour
{
public:
    enum class ScaleMode
    {
        ConstantPixelSize,
        ScaleWithScreenSize,
    };

    std::string TypeName() const override { return "CanvasScaler"; }

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    // ConstantPixelSize: the factor itself.
    float scaleFactor = 1.0f;
    // ScaleWithScreenSize: the layout's size in canvas units and the blend between matching the width
    // (0) and the height (1), done in log space.
    glm::vec2 referenceResolution{800.0f, 600.0f};
    float matchWidthOrHeight = 0.0f;
    float referencePixelsPerUnit = 100.0f;

    // The factor for a screen of that size.
    float ComputeScaleFactor(const glm::vec2& screenSize) const;
    // Applies the factor to the canvas on this object.
    void Handle();
};

} // namespace Engine::UI
