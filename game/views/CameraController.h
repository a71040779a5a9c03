#pragma once
// An orbit rig around a model that stands still: the object turns about its up axis, the sub-sphere
// tilts between 1 and 90 degrees, and a pinch changes the camera's field of view.
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "foundation/scene/Draggable.h"

namespace Engine {
class Camera;
class Transform;
} // namespace Engine

namespace Game::Logic::Gameplay {

class CameraController : public Utils::Draggable
{
public:
    static constexpr float START_FIELD_OF_VIEW = 50.0f;
    static constexpr float MIN_TILT = 1.0f;
    static constexpr float MAX_TILT = 90.0f;
    // Touches in the bottom tenth of the screen do not turn the view.
    static constexpr float BOTTOM_BAND = 0.1f;

    std::string TypeName() const override { return "CameraController"; }

    Engine::Ref<Engine::Camera> cam;
    Engine::Ref<Engine::Transform> subSphere;
    glm::quat sphereInitialRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat subSphereInitialRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float rotationFactorX = 0.15f;
    float rotationFactorY = 0.15f;
    float zoomFactor = 0.3f;
    float maxFov = 65.0f;
    float minFov = 30.0f;

    void InitializeScrollParameters() override;
    virtual void OnAwake() {}
    virtual void OnFixedUpdate() { UpdateInput(); }
    virtual void RotateHorizontal(float delta);
    virtual void RotateVertical(float delta);
    virtual void Zoom(float delta);

    void Awake() override;
    void FixedUpdate() override { OnFixedUpdate(); }
    void Update() override;
    void UpdateInput();
    void RepositionCameraCenter();

    bool IsTouching() const { return isTouching; }
    bool IsDragging() const { return isDragging; }
    // The sub-sphere's tilt in degrees, as the rig holds it.
    float Tilt() const;

    // The camera's pitch for a tilt: -10 degrees flat, 0 from straight above.
    static float PitchForTilt(float tiltDegrees);
    // A tilt after a turn, from the angle before it (not wrapped) and the turn.
    static float ClampedTilt(float tiltBefore, float turn);
    static float ClampedFieldOfView(float fov, float minFov, float maxFov);

private:
    // Where the one finger was at the last physics step.
    glm::vec2 lastStepPosition{0.0f};
    int lastStepFinger = 0;
    bool hasLastStep = false;
    // Where a finger came down, seen on the frame it did.
    glm::vec2 downPosition{0.0f};
    int downFinger = 0;
    bool hasDownPosition = false;
};

} // namespace Game::Logic::Gameplay
