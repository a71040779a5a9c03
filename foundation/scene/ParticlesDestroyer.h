#pragma once
// Particle clean-up: destroy an effect once its particles are dead (or after a time-out), check every
// half second and remove a finished effect, or destroy a root when its system is done.
#include "engine/core/Component.h"
#include "engine/routines/Routine.h"

namespace Engine {
class ParticleSystem;
class SceneObject;
} // namespace Engine

class ParticlesDestroyer : public Engine::Behaviour
{
public:
    static ParticlesDestroyer* Create(Engine::SceneObject* destroyTarget, Engine::ParticleSystem* particleSystem,
                                      bool recursive, float timeout);
    // A new object "particlesDestroyer" whose routine starts at once.
    static ParticlesDestroyer* Create(Engine::SceneObject* destroyTarget, Engine::ParticleSystem* particleSystem,
                                      bool recursive, float timeout, bool destroyContainer);
    void DestroyOnDead(Engine::SceneObject* destroyTarget, Engine::ParticleSystem* particleSystem, bool recursive,
                       float timeout, bool destroyContainer);
    // Stops waiting (nothing is destroyed).
    void Removing();

private:
    Engine::Routine WaitToDestroyOnDead(Engine::Ref<Engine::SceneObject> destroyTarget,
                                        Engine::Ref<Engine::ParticleSystem> particleSystem, bool recursive,
                                        float timeout, bool destroyContainer);
};

// Needs a particle system on its object.
class AutoDestroyParticle : public Engine::Behaviour
{
public:
    void OnEnable() override;
    bool OnlyDeactivate = false;

private:
    Engine::Routine CheckIfAlive();
};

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
