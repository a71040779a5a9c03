/*
 * Converts the centimetre thresholds to whole pixels; the fields stay 0 until
 * InitializeScrollParameters runs.
 */
#include "foundation/scene/Draggable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/log/Debug.h"
#include "foundation/scene/InputManager.h"

namespace Game::Utils {

void Draggable::InitializeScrollParameters()
{
    // The floor of 300 covers screens that report a low or zero density. At 300, 0.15 cm gives 17
    // pixels (17.7 rounded down) and 0.0005 cm gives 0.
    float dpi = std::max(Engine::Screen::dpi(), 300.0f);
    DragThreshold = std::floor(dragThresholdCM * (dpi / inchToCm));
    InitialDragThreshold = std::floor(initialDragThresholdCM * (dpi / inchToCm));
    Engine::Debug::Log(Engine::Format("Device DPI {0} - res {1}-{2}", Engine::Screen::dpi(), Engine::Screen::width(),
                                      Engine::Screen::height()));
}

glm::vec2 Draggable::NormalizePosition(const Engine::Touch& touch)
{
    return Game::Inputs::InputManager::NormalizePosition(touch);
}

} // namespace Game::Utils
