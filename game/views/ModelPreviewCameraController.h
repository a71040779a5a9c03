#pragma once
// The orbit rig of a model preview: the base's touch orbit and zoom, recording whether the player used them.
#include "game/views/CameraController.h"

namespace Game::Logic::Gameplay::Constructor {

class ModelPreviewCameraController : public Gameplay::CameraController
{
public:
    std::string TypeName() const override { return "ModelPreviewCameraController"; }

    bool UserUsedCameraZoom = false;
    bool UserUsedCameraPan = false;

    void OnAwake() override
    {
        UserUsedCameraZoom = false;
        UserUsedCameraPan = false;
    }
    void OnFixedUpdate() override { UpdateInput(); }
    void RotateHorizontal(float delta) override
    {
        UserUsedCameraPan = true;
        CameraController::RotateHorizontal(delta);
    }
    void RotateVertical(float delta) override
    {
        UserUsedCameraPan = true;
        CameraController::RotateVertical(delta);
    }
    void Zoom(float delta) override
    {
        UserUsedCameraZoom = true;
        CameraController::Zoom(delta);
    }
};

} // namespace Game::Logic::Gameplay::Constructor
