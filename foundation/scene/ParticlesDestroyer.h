#pragma once
// Destroys an effect once its particles are dead, or after a time-out.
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
