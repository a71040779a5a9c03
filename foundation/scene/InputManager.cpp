/*
 * Follows one press at a time, from MouseDown until a release, a hold or the target's destruction
 * ends it. Update cancels the hold on a second touch or a large move, and otherwise calls OnHold
 * once TIME_HOLD has passed. MouseUp calls OnTap for an earlier release on the same object. Input
 * is ignored until Initialize or SetInputEnabled turns it on.
 */
#include "foundation/scene/InputManager.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/log/Debug.h"
#include "foundation/scene/ClickeableSceneObject.h"

namespace Game::Inputs {

using Game::Utils::ClickeableSceneObject;

void InputManager::Initialize()
{
    inputEnabled = true;
}

bool InputManager::IsTouchingUI()
{
    return false;
}

void InputManager::EndPress()
{
    // Leaves elapsedTime_ alone; the next MouseDown resets it.
    isDragging_ = false;
    currentTarget_.Reset();
    timeDown_ = 0;
}

void InputManager::MouseDown(ClickeableSceneObject* target)
{
    if (!inputEnabled)
        return;
    isDragging_ = false;
    currentTarget_ = target;
    timeDown_ = Engine::Time::fixedTime();
    elapsedTime_ = 0;
}

void InputManager::MouseUp(ClickeableSceneObject* target)
{
    if (!inputEnabled)
        return;
    ClickeableSceneObject* current = currentTarget_.get();
    if (target && target == current && Engine::Input::touchCount() <= 1 && !isDragging_) {
        // The tap comes while the press is still in progress; the press ends after it.
        if (elapsedTime_ < TIME_HOLD) {
            if (!IsTouchingUI())
                target->OnTap();
        } else {
            Engine::Debug::Log("To LONG tap");
        }
    }
    EndPress();
}

glm::vec2 InputManager::NormalizePosition(const Engine::Touch& touch)
{
    // With a 0.02 s frame and a 0.01 s touch interval the movement doubles. A zero interval gives
    // infinity or NaN, which is replaced by 1.
    float factor = Engine::Time::deltaTime() / touch.deltaTime;
    if (!std::isfinite(factor))
        factor = 1.0f;
    return touch.deltaPosition * factor;
}

void InputManager::Update()
{
    if (!inputEnabled)
        return;
    if (currentTarget_.IsDestroyed()) {
        // The pressed object died (perhaps while input was off): no press is left to finish.
        EndPress();
        return;
    }
    ClickeableSceneObject* target = currentTarget_.get();
    if (!target)
        return;
    if (timeDown_ != 0) {
        int touches = Engine::Input::touchCount();
        if (touches > 1 || IsTouchingUI()) {
            // Zero means no hold is being timed; the target stays, so MouseUp still decides how
            // the press ends.
            timeDown_ = 0;
        } else if (touches == 1) {
            glm::vec2 move = NormalizePosition(Engine::Input::GetTouch(0));
            if (std::abs(move.x) > 10 || std::abs(move.y) > 10) {
                timeDown_ = 0;
                isDragging_ = true;
                Engine::Debug::Log("Dragging");
            }
        }
        if (timeDown_ != 0 && Engine::Time::fixedTime() - timeDown_ > TIME_HOLD && !isDragging_) {
            target->OnHold();
            // Clearing the target after OnHold keeps the later release from also counting as a
            // tap.
            EndPress();
            return;
        }
    }
    elapsedTime_ += Engine::Time::deltaTime();
}

} // namespace Game::Inputs
