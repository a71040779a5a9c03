#pragma once
// Base of the views the player drags: drag thresholds in pixels from the screen density.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/input/Touch.h"

namespace Game::Utils {

class Draggable : public Engine::Behaviour
{
public:
    // Thresholds from max(dots per inch, 300); logs "Device DPI {0} - res {1}-{2}".
    virtual void InitializeScrollParameters();
    static glm::vec2 NormalizePosition(const Engine::Touch& touch);

    float DragThreshold = 0;
    float InitialDragThreshold = 0;

protected:
    float dragThresholdCM = 0.0005f;
    float initialDragThresholdCM = 0.15f;
    float inchToCm = 2.54f;
    glm::vec2 initialTapPosition{0.0f};
    bool isTouching = false;
    bool isDragging = false;
};

} // namespace Game::Utils
