#pragma once
// What the constructor asks of the gameplay camera: the win animation.
#include <functional>

namespace Game::Logic {

class IGameCameraController
{
public:
    virtual ~IGameCameraController() = default;
    // The camera's win animation, scaled by the platform counts; then the callback.
    virtual void AnimateGameWon(std::function<void()> callback, int platformsCountHorizontal,
                                int platformsCountVertical) = 0;
};

} // namespace Game::Logic
