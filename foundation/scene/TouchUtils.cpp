/*
 * Asks the input system about the first touch, or about pointer -1 when nothing touches.
 */
#include "foundation/scene/TouchUtils.h"

#include "engine/input/Input.h"

namespace Game::Utils {

bool TouchUtils::IsTouchingUI()
{
    if (Engine::Input::touchCount() > 0)
        return Engine::Input::IsPointerOverUI(Engine::Input::GetTouch(0).fingerId);
    return Engine::Input::IsPointerOverUI(-1);
}

} // namespace Game::Utils
