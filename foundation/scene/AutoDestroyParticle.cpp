/*
 * Starts a polling routine on each enable, so an object that was only deactivated is watched again
 * when it is switched back on.
 */
#include "foundation/scene/AutoDestroyParticle.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"
#include "engine/particles/ParticleSystem.h"

using namespace Engine;

void AutoDestroyParticle::OnEnable()
{
    StartRoutine(CheckIfAlive());
}

Routine AutoDestroyParticle::CheckIfAlive()
{
    while (true) {
        // Waiting comes first, so even a system that is already finished stays for half a second.
        co_yield WaitForSeconds{0.5f};
        ParticleSystem* ps = GetComponent<ParticleSystem>();
        if (!ps || !ps->IsAlive(true)) {
            if (OnlyDeactivate)
                gameObject().SetActive(false);
            else
                Object::Destroy(&gameObject());
            co_return;
        }
    }
}
