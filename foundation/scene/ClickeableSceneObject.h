#pragma once
// A world object that reacts to the finger: its collider's presses go to the input manager, which
// calls OnTap or OnHold.
#include "engine/core/Component.h"
#include "engine/input/MouseHandler.h"

namespace Game::Inputs {
class InputManager;
}

namespace Game::Utils {

class ClickeableSceneObject : public Engine::Behaviour, public Engine::MouseHandler
{
public:
    void Awake() override;
    virtual void OnTap() {}
    virtual void OnHold() {}

    void OnMouseDown() override;
    void OnMouseUp() override;

protected:
    Game::Inputs::InputManager* Manager();
    Engine::Ref<Game::Inputs::InputManager> inputManager;
};

} // namespace Game::Utils
