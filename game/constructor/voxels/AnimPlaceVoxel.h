#pragma once
// The pop shown over a voxel placed in the wrong colour.
#include <functional>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace Game::Logic::Gameplay::Constructor {

class AnimPlaceVoxel : public Engine::Behaviour
{
public:
    std::string TypeName() const override { return "AnimPlaceVoxel"; }

    // Active at scale 1, grows to 1.2 in 0.3 s, then runs the callback and goes inactive.
    void Animate(std::function<void()> onAnimInCompleted);
    void FinishAnimation();
    void OnDestroy() override;

    std::function<void()> onAnimInCompleted;

private:
    Engine::TweenPtr tween_;
};

} // namespace Game::Logic::Gameplay::Constructor
