#pragma once
// A touch's movement scaled to the time step, for code that is no draggable view.
#include <glm/vec2.hpp>

#include "engine/input/Touch.h"

class MathHelper
{
public:
    // The movement since the touch's last change times (frame time / the touch's own time); the factor
    // is 1 when it is not a finite number (a touch time of 0).
    static glm::vec2 NormalizePosition(const Engine::Touch& touch);
};
