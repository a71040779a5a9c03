/*
 * Derives a scale factor from the screen size and hands it to the canvas on the same object, which
 * must be a root canvas.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"

namespace Engine::UI {

float CanvasScaler::ComputeScaleFactor(const glm::vec2& screenSize) const
{
    if (uiScaleMode == ScaleMode::ConstantPixelSize)
        return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenSize.x <= 0.0f || screenSize.y <= 0.0f)
        return 1.0f;
    // Blending logarithms makes doubling and halving cancel out. A 1600 x 600 screen against 800 x
    // 600 has logs 1 and 0; a match of 0.5 gives 2^0.5, about 1.41.
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    float logWidth = std::log2(screenSize.x / referenceResolution.x);
    float logHeight = std::log2(screenSize.y / referenceResolution.y);
    return std::pow(2.0f, logWidth + (logHeight - logWidth) * match);
}

void CanvasScaler::Handle()
{
    auto* canvas = GetComponent<Canvas>();
    if (!canvas || !canvas->isRootCanvas())
        return;
    glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    canvas->SetScaleFactor(ComputeScaleFactor(screen));
    canvas->referencePixelsPerUnit = referencePixelsPerUnit;
}

} // namespace Engine::UI
