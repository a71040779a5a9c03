#pragma once
#include <glm/glm.hpp>

namespace Engine {

enum class TouchPhase
{
    Began,
    Moved,
    Stationary,
    Ended,
    Canceled,
};

// One finger on the screen this frame; positions in pixels from the bottom left.
struct Touch
{
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 rawPosition{0.0f};
    // Movement since the last frame.
    glm::vec2 deltaPosition{0.0f};
    // Seconds since the last recorded change of this touch (0 on the frame it began).
    float deltaTime = 0.0f;
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

} // namespace Engine
