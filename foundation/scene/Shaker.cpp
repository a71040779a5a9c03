/*
 * Moves a transform to a random offset from its stored rest position on every update. Shake and
 * Create set the target first, which records the rest position, and then switch the shaking on. It
 * ends when the time runs out, on Stop or on disabling, and the target goes back.
 */
#include "foundation/scene/Shaker.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Game::Utils {

using Engine::Transform;

void Shaker::Shake(const glm::vec3& f, std::optional<float> d)
{
    SetTarget(&transform());
    duration = d;
    force = f;
    shaking = true;
}

Shaker* Shaker::Create(const glm::vec3& f, std::optional<float> d, Transform* t)
{
    auto* s = Engine::SceneObject::Create("CameraShaker")->AddComponent<Shaker>();
    s->SetTarget(t);
    s->duration = d;
    s->force = f;
    s->shaking = true;
    return s;
}

void Shaker::SetTarget(Transform* newTarget)
{
    Transform* old = target.get();
    if (old && old != newTarget)
        old->SetLocalPosition(center);
    // Mid-shake the current position includes an offset; taking it as the centre would let the
    // target drift.
    bool keepRest = shaking && old && old == newTarget;
    target = newTarget;
    if (!keepRest)
        center = newTarget ? newTarget->localPosition() : glm::vec3(0.0f);
}

void Shaker::Stop()
{
    if (!shaking)
        return;
    shaking = false;
    if (Transform* t = target.get())
        t->SetLocalPosition(center);
}

void Shaker::Update()
{
    if (shaking)
        ApplyShake();
}

void Shaker::OnDisable()
{
    Stop();
}

void Shaker::ApplyShake()
{
    if (duration) {
        *duration -= Engine::Time::deltaTime();
        if (*duration <= 0) {
            Stop();
            return;
        }
    }
    if (Transform* t = target.get()) {
        glm::vec3 offset;
        // With force 2 on an axis, a random value of 0.25 gives 2 * 2 * 0.25 - 2 = -1.
        for (int i = 0; i < 3; ++i)
            offset[i] = force[i] * 2 * Engine::Random::value() - force[i];
        t->SetLocalPosition(center + offset);
    }
}

} // namespace Game::Utils
