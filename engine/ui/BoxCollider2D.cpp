/*
 * Takes the world point into the object's local space, where its rotation and scale drop out, then
 * compares the distance from offset with half the size, edges included.
 */
#include "engine/ui/BoxCollider2D.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace Engine::UI {

bool BoxCollider2D::OverlapPoint(const glm::vec3& worldPoint) const
{
    if (!isActiveAndEnabled())
        return false;
    glm::vec2 local(transform().InverseTransformPoint(worldPoint));
    glm::vec2 d = local - offset;
    return std::abs(d.x) <= size.x * 0.5f && std::abs(d.y) <= size.y * 0.5f;
}

} // namespace Engine::UI
