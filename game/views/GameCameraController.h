#pragma once
// The camera rig of the "Gameplay" scene: the orbit of its base, the usage flags read by analytics,
// the time alert's background and the camera part of the won animation.
#include <functional>

#include "engine/routines/Routine.h"
#include "game/contracts/IGameCameraController.h"
#include "game/views/CameraController.h"

namespace Game::Logic::Gameplay {

class GameCameraController : public CameraController, public IGameCameraController
{
public:
    static constexpr float WON_TWEEN_SECONDS = 2.0f;
    static constexpr float WON_WAIT_SECONDS = 5.0f;

    std::string TypeName() const override { return "GameCameraController"; }

    Engine::Ref<Engine::SceneObject> alertBackground;
    bool isAnimatingWin = false;
    bool UserUsedCameraZoom = false;
    bool UserUsedCameraPan = false;

    void OnAwake() override;
    void OnFixedUpdate() override;
    void RotateHorizontal(float delta) override;
    void RotateVertical(float delta) override;
    void Zoom(float delta) override;

    void SetAlertVisible(bool visible);
    void AnimateGameWon(std::function<void()> callback, int platformsCountHorizontal,
                        int platformsCountVertical) override;

    // Where the won animation takes the camera for a platform layout.
    static float WonFieldOfView(float maxFov, int platformsCountHorizontal);
    static glm::vec3 WonPosition(int platformsCountHorizontal, int platformsCountVertical);

private:
    static Engine::Routine OnAnimateGameWonEnd(std::function<void()> callback);
};

} // namespace Game::Logic::Gameplay
