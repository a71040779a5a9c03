/*
 * Turns its object by the change in the target's local rotation since the last update, not to the
 * target's rotation itself, so an initial offset between them remains.
 */
#include "game/views/RotationFollow.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

void RotationFollow::Awake()
{
    if (auto* target = RotationTarget.get()) {
        lastRotation = target->transform().localRotation();
        seen = true;
    }
}

void RotationFollow::Update()
{
    auto* target = RotationTarget.get();
    if (!target)
        return;
    const glm::quat now = target->transform().localRotation();
    // A target first seen here only sets the starting point, so its existing rotation causes no
    // jump.
    if (!seen) {
        lastRotation = now;
        seen = true;
        return;
    }
    // From 30 to 40 degrees about one axis the change is 10, of which about 9 are applied.
    const glm::quat change = glm::inverse(lastRotation) * now;
    lastRotation = now;
    const glm::quat own = transform().localRotation();
    glm::quat goal = own * change;
    // Normalised linear blend along the shorter way.
    if (glm::dot(own, goal) < 0.0f)
        goal = -goal;
    transform().SetLocalRotation(glm::normalize(own * (1.0f - FOLLOW_FACTOR) + goal * FOLLOW_FACTOR));
}
