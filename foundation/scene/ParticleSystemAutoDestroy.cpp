/*
 * Awake settles what to watch and what to destroy, then Update polls the particle system each
 * frame until it is dead or gone and destroys root.
 */
#include "foundation/scene/ParticleSystemAutoDestroy.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"
#include "engine/particles/ParticleSystem.h"

using namespace Engine;

namespace Corvane::Utils {

void ParticleSystemAutoDestroy::Awake()
{
    if (!root)
        root = &gameObject();
    ps = GetComponent<ParticleSystem>();
    if (!ps) {
        missing = true;
        Debug::LogError("Missing ParticleSystem");
    }
}

void ParticleSystemAutoDestroy::Update()
{
    if (missing || done)
        return;
    ParticleSystem* system = ps.get();
    if (system && system->IsAlive(true))
        return;
    // Set before the destroy call, so later updates cannot ask for it again.
    done = true;
    if (SceneObject* r = root.get())
        Object::Destroy(r);
}

} // namespace Corvane::Utils
