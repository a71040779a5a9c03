/*
 * Waits in a routine until a particle system dies or a time limit passes, then destroys a target
 * object. Create puts the component on an object of its own and starts the wait through
 * DestroyOnDead, which can also be called on an existing component.
 */
#include "foundation/scene/ParticlesDestroyer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"
#include "engine/particles/ParticleSystem.h"

using namespace Engine;

ParticlesDestroyer* ParticlesDestroyer::Create(SceneObject* destroyTarget, ParticleSystem* particleSystem,
                                               bool recursive, float timeout)
{
    return Create(destroyTarget, particleSystem, recursive, timeout, true);
}

ParticlesDestroyer* ParticlesDestroyer::Create(SceneObject* destroyTarget, ParticleSystem* particleSystem,
                                               bool recursive, float timeout, bool destroyContainer)
{
    auto* d = SceneObject::Create("particlesDestroyer")->AddComponent<ParticlesDestroyer>();
    d->DestroyOnDead(destroyTarget, particleSystem, recursive, timeout, destroyContainer);
    return d;
}

void ParticlesDestroyer::DestroyOnDead(SceneObject* destroyTarget, ParticleSystem* particleSystem, bool recursive,
                                       float timeout, bool destroyContainer)
{
    StartRoutine(WaitToDestroyOnDead(destroyTarget, particleSystem, recursive, timeout, destroyContainer));
}

void ParticlesDestroyer::Removing()
{
    StopAllRoutines();
}

Routine ParticlesDestroyer::WaitToDestroyOnDead(Ref<SceneObject> destroyTarget, Ref<ParticleSystem> particleSystem,
                                                bool recursive, float timeout, bool destroyContainer)
{
    float elapsed = 0;
    // The test comes before the first yield, so a timeout of 0 or an empty particle system
    // reference goes straight to the destruction below.
    while (elapsed < timeout && particleSystem && particleSystem->IsAlive(recursive)) {
        elapsed += Time::deltaTime();
        co_yield nullptr;
    }
    if (SceneObject* target = destroyTarget.get())
        Object::Destroy(target);
    // With destroyContainer false this object stays, so the component can be given another target
    // later.
    if (destroyContainer)
        Object::Destroy(&gameObject());
}
