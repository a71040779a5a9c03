#pragma once
// Decides whether a press on a world object is a tap, a hold, a drag or nothing.
#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/input/Touch.h"
#include "foundation/core/SceneBehaviourSingleton.h"

namespace Game::Utils {
class ClickeableSceneObject;
}

namespace Game::Inputs {

class InputManager : public Corvane::Utils::SceneBehaviourSingleton<InputManager>
{
public:
    static constexpr float TIME_HOLD = 0.5f;

    void Initialize() override;
    virtual bool IsTouchingUI();

    bool InputEnabled() const { return inputEnabled; }
    void SetInputEnabled(bool enabled) { inputEnabled = enabled; }

    void MouseDown(Game::Utils::ClickeableSceneObject* target);
    void MouseUp(Game::Utils::ClickeableSceneObject* target);
    // The touch's movement scaled to one frame (frame time over the touch's own time since its change).
    static glm::vec2 NormalizePosition(const Engine::Touch& touch);

    void Update() override;

    // The press in progress, if any.
    Game::Utils::ClickeableSceneObject* currentTarget() const { return currentTarget_.get(); }
    float timeDown() const { return timeDown_; }
    float elapsedTime() const { return elapsedTime_; }
    bool isDragging() const { return isDragging_; }

private:
    void EndPress();

    bool inputEnabled = false;
    Engine::Ref<Game::Utils::ClickeableSceneObject> currentTarget_;
    float timeDown_ = 0;
    float elapsedTime_ = 0;
    bool isDragging_ = false;
};

} // namespace Game::Inputs
