#pragma once
// The component of the application's first scene that hands over to the scene "Main".
#include "engine/core/Component.h"

namespace Game::Logic {

class LoadMainScene : public Engine::Behaviour
{
public:
    std::string TypeName() const override { return "LoadMainScene"; }
    // Loads "Main" in single mode, replacing the first scene.
    void Awake() override;
};

} // namespace Game::Logic
