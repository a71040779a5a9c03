/*
 * Adds to the orbit rig what a running game needs: it reports itself to the gameplay state on
 * waking, notes whether the player turned or zoomed the view, and plays the camera's part of a
 * win. The flag isAnimatingWin decides at each fixed step whether touches are read. AnimateGameWon
 * starts its tweens side by side, and a routine then waits before calling back.
 */
#include "game/views/GameCameraController.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweener.h"
#include "game/contracts/GameFlow.h"
#include "game/contracts/GameplayContracts.h"

namespace Game::Logic::Gameplay {

void GameCameraController::OnAwake()
{
    Engine::Debug::Log("Awake Camera Controller");
    isAnimatingWin = false;
    UserUsedCameraZoom = false;
    UserUsedCameraPan = false;
    auto* gameplay = GameFlow::GamePlay();
    if (!gameplay) {
        Engine::Debug::LogWarning("Camera Controller woke outside the GamePlay state: not registered");
        return;
    }
    auto* camera = cam.get();
    // The base Awake calls OnAwake before it sets the start angles and stores the initial
    // rotations, so the rig is handed over before these are in place. A missing camera is reported
    // with aspect 0.
    gameplay->Camera(this, CameraAspectText(camera ? camera->aspect() : 0.0f));
}

void GameCameraController::OnFixedUpdate()
{
    // The win turns the sub-sphere, so the camera's pitch has to be worked out again from the tilt
    // at each step.
    if (isAnimatingWin)
        RepositionCameraCenter();
    else
        UpdateInput();
}

void GameCameraController::RotateHorizontal(float delta)
{
    UserUsedCameraPan = true;
    CameraController::RotateHorizontal(delta);
}

void GameCameraController::RotateVertical(float delta)
{
    UserUsedCameraPan = true;
    CameraController::RotateVertical(delta);
}

void GameCameraController::Zoom(float delta)
{
    UserUsedCameraZoom = true;
    CameraController::Zoom(delta);
}

void GameCameraController::SetAlertVisible(bool visible)
{
    if (auto* alert = alertBackground.get())
        alert->SetActive(visible);
}

float GameCameraController::WonFieldOfView(float maxFov, int w)
{
    // Each platform beyond the first adds a fifth of maxFov: with maxFov 65 and w = 2 the result
    // is 65 + 13 = 78.
    return maxFov + float(w - 1) * maxFov * 0.2f;
}

glm::vec3 GameCameraController::WonPosition(int w, int d)
{
    return {-5.0f * float(w - 1), -5.0f * float(d - 1), 0.0f};
}

void GameCameraController::AnimateGameWon(std::function<void()> callback, int w, int d)
{
    Engine::Debug::Log("Camera animate won - Camera: " + (cam ? cam->ToString() : std::string("null")));
    isAnimatingWin = true;
    if (auto* camera = cam.get())
        Engine::Tweener::FieldOfView(camera, WonFieldOfView(maxFov, w), WON_TWEEN_SECONDS)
            ->SetEase(Engine::Ease::QuartIn);
    Engine::Tweener::RotateLocal(&transform(), sphereInitialRotation, WON_TWEEN_SECONDS)
        ->SetEase(Engine::Ease::QuadInOut);
    Engine::Tweener::MoveLocal(&transform(), WonPosition(w, d), WON_TWEEN_SECONDS)->SetEase(Engine::Ease::QuadInOut);
    // The tween may outlast this object, so its completion holds a Ref and starts nothing once
    // that gives null.
    Engine::Ref<GameCameraController> self(this);
    auto end = [self, callback] {
        if (auto* me = self.get())
            me->StartRoutine(OnAnimateGameWonEnd(callback));
    };
    // Only this tween carries the completion, so the callback comes about 2 + 5 = 7 seconds after
    // the start. Without a sub-sphere the wait begins at once and it comes after about 5.
    if (auto* sub = subSphere.get())
        Engine::Tweener::RotateLocal(sub, subSphereInitialRotation, WON_TWEEN_SECONDS)
            ->SetEase(Engine::Ease::QuadInOut)
            .OnComplete(end);
    else
        end();
}

Engine::Routine GameCameraController::OnAnimateGameWonEnd(std::function<void()> callback)
{
    co_yield Engine::WaitForSeconds{WON_WAIT_SECONDS};
    Engine::Debug::Log("Finish camera animate won");
    if (callback)
        callback();
}

} // namespace Game::Logic::Gameplay
