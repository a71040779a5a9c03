#pragma once

namespace Game::Utils {

// Whether the finger (or, with no touch, the pointer) is over a UI element.
class TouchUtils
{
public:
    static bool IsTouchingUI();
};

} // namespace Game::Utils
