#include "foundation/scene/ClickeableSceneObject.h"

#include "foundation/scene/InputManager.h"

namespace Game::Utils {

using Game::Inputs::InputManager;

void ClickeableSceneObject::Awake()
{
    // Without a manager yet, the first press looks again.
    if (InputManager::IsAvailable())
        inputManager = InputManager::Instance();
}

InputManager* ClickeableSceneObject::Manager()
{
    // A manager made after this object woke is picked up on the first press.
    if (!inputManager && InputManager::IsAvailable())
        inputManager = InputManager::Instance();
    return inputManager.get();
}

void ClickeableSceneObject::OnMouseDown()
{
    if (InputManager* m = Manager())
        m->MouseDown(this);
}

void ClickeableSceneObject::OnMouseUp()
{
    if (InputManager* m = Manager())
        m->MouseUp(this);
}

} // namespace Game::Utils
