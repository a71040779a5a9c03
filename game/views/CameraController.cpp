#include "game/views/CameraController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"

namespace Game::Logic::Gameplay {

namespace {
// An angle of 0..360 as -180..180.
float Unwrapped(float degrees)
{
    float a = std::fmod(degrees, 360.0f);
    if (a > 180.0f)
        a -= 360.0f;
    else if (a <= -180.0f)
        a += 360.0f;
    return a;
}

bool AboveBottomBand(const Engine::Touch& touch)
{
    return touch.position.y > CameraController::BOTTOM_BAND * float(Engine::Screen::height());
}
} // namespace

void CameraController::InitializeScrollParameters()
{
    Draggable::InitializeScrollParameters();
    rotationFactorX = 0.15f;
    rotationFactorY = 0.15f;
}

void CameraController::Awake()
{
    InitializeScrollParameters();
    OnAwake();
    transform().SetLocalEulerAngles({0.0f, 60.0f, 0.0f});
    if (auto* sub = subSphere.get())
        sub->SetLocalEulerAngles({0.0f, 0.0f, 20.0f});
    if (auto* camera = cam.get())
        camera->SetFieldOfView(START_FIELD_OF_VIEW);
    RepositionCameraCenter();
    sphereInitialRotation = transform().localRotation();
    if (auto* sub = subSphere.get())
        subSphereInitialRotation = sub->localRotation();
    isTouching = false;
}

float CameraController::PitchForTilt(float tiltDegrees)
{
    return std::min(0.0f, std::max(-10.0f, tiltDegrees * 10.0f / 90.0f - 10.0f));
}

float CameraController::ClampedTilt(float tiltBefore, float turn)
{
    // Clamped before any wrap, so a large turn either way ends at the nearer limit.
    return std::clamp(tiltBefore + turn, MIN_TILT, MAX_TILT);
}

float CameraController::ClampedFieldOfView(float fov, float minFov, float maxFov)
{
    if (fov > maxFov)
        return maxFov;
    if (fov < minFov)
        return minFov;
    return fov;
}

float CameraController::Tilt() const
{
    auto* sub = subSphere.get();
    return sub ? Unwrapped(sub->localEulerAngles().z) : 0.0f;
}

void CameraController::RepositionCameraCenter()
{
    auto* camera = cam.get();
    auto* sub = subSphere.get();
    if (!camera || !sub)
        return;
    camera->transform().SetLocalEulerAngles({PitchForTilt(sub->localEulerAngles().z), -90.0f, 0.0f});
}

void CameraController::UpdateInput()
{
    const int count = Engine::Input::touchCount();
    if (count == 0 && Engine::Input::IsPointerOverUI(-1))
        return;
    for (int i = 0; i < count; ++i)
        if (Engine::Input::IsPointerOverUI(Engine::Input::GetTouch(i).fingerId) ||
            Engine::Input::TouchBeganOverUI(Engine::Input::GetTouch(i).fingerId))
            return;
    if (count == 1) {
        Engine::Touch touch = Engine::Input::GetTouch(0);
        if (!isTouching) {
            isTouching = true;
            // A finger that came down between two steps starts where it came down.
            const bool seenDown = hasDownPosition && downFinger == touch.fingerId;
            initialTapPosition = seenDown ? downPosition : touch.position;
            lastStepPosition = initialTapPosition;
            lastStepFinger = touch.fingerId;
            hasLastStep = true;
        }
        hasDownPosition = false;
        if (!hasLastStep || touch.fingerId != lastStepFinger) {
            lastStepPosition = touch.position;
            lastStepFinger = touch.fingerId;
            hasLastStep = true;
        }
        // The movement since the last step that saw the finger: frames without a step lose nothing, and
        // a frame with two steps does not count its move twice.
        glm::vec2 move = touch.position - lastStepPosition;
        lastStepPosition = touch.position;
        if (!AboveBottomBand(touch))
            return;
        if (!isDragging) {
            if (std::abs(touch.position.x - initialTapPosition.x) <= InitialDragThreshold &&
                std::abs(touch.position.y - initialTapPosition.y) <= InitialDragThreshold)
                return;
            // A quick swipe is over in a few frames: the move that starts the drag turns the view too.
            isDragging = true;
            move = touch.position - initialTapPosition;
        }
        if (std::abs(move.x) > DragThreshold && move.x != 0.0f)
            RotateHorizontal(move.x);
        if (std::abs(move.y) > DragThreshold && move.y != 0.0f)
            RotateVertical(-move.y);
    } else if (count == 2) {
        isTouching = true;
        hasLastStep = false;
        Engine::Touch a = Engine::Input::GetTouch(0), b = Engine::Input::GetTouch(1);
        if (!AboveBottomBand(a) && !AboveBottomBand(b))
            return;
        float previous = glm::distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
        float current = glm::distance(a.position, b.position);
        float d = previous - current;
        if (d != 0.0f)
            Zoom(d);
    } else if (count == 0) {
        isTouching = false;
        isDragging = false;
    }
}

void CameraController::Update()
{
    // Noted every frame: physics steps do not run on every frame. Forgotten once no finger is down, so
    // a tap the steps never saw (or did not take) does not become the start of the next touch.
    if (Engine::Input::touchCount() == 0)
        hasDownPosition = false;
    else if (Engine::Input::touchCount() == 1 && Engine::Input::GetTouch(0).phase == Engine::TouchPhase::Began) {
        downPosition = Engine::Input::GetTouch(0).position;
        downFinger = Engine::Input::GetTouch(0).fingerId;
        hasDownPosition = true;
    }
}

void CameraController::RotateHorizontal(float delta)
{
    transform().Rotate({0.0f, rotationFactorX * delta, 0.0f});
}

void CameraController::RotateVertical(float delta)
{
    auto* sub = subSphere.get();
    if (!sub)
        return;
    glm::vec3 euler = sub->localEulerAngles();
    euler.z = ClampedTilt(Unwrapped(euler.z), rotationFactorY * delta);
    sub->SetLocalEulerAngles(euler);
    RepositionCameraCenter();
}

void CameraController::Zoom(float delta)
{
    if (auto* camera = cam.get())
        camera->SetFieldOfView(ClampedFieldOfView(camera->fieldOfView() + zoomFactor * delta, minFov, maxFov));
}

} // namespace Game::Logic::Gameplay
