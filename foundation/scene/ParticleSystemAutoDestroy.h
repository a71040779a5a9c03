#pragma once
// Destroys a root object once the particle system beside it is done.
#include "engine/core/Component.h"

namespace Engine {
class ParticleSystem;
class SceneObject;
} // namespace Engine

namespace Corvane::Utils {

// Needs a particle system on its object.
class ParticleSystemAutoDestroy : public Engine::Behaviour
{
public:
    void Awake() override;
    void Update() override;
    Engine::Ref<Engine::SceneObject> root;

private:
    Engine::Ref<Engine::ParticleSystem> ps;
    bool missing = false;
    bool done = false;
};

} // namespace Corvane::Utils
