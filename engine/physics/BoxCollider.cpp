/*
 * Casts rays against a box that may be moved, turned or scaled, by taking the ray into local
 * space, where the faces line up with the axes. The matrices come from the placement cached in
 * Collider, which calls WorldBounds when it rebuilds its world box.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>
#include <utility>

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

namespace Engine {

Bounds BoxCollider::WorldBounds(const glm::mat4& toWorld) const
{
    return Bounds(center_, glm::abs(size_)).Transformed(toWorld);
}

bool BoxCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const
{
    const Placement& p = placement();
    if (!p.invertible)
        return false;
    const glm::mat4& inv = p.toLocal;
    glm::vec3 o = glm::vec3(inv * glm::vec4(ray.origin, 1.0f));
    // Not normalised again, so tmin measures along the world ray as well and can be compared with
    // maxDistance.
    glm::vec3 d = glm::vec3(inv * glm::vec4(ray.direction, 0.0f));
    glm::vec3 half = glm::abs(size_) * 0.5f;
    glm::vec3 lo = center_ - half, hi = center_ + half;

    float tmin = -Physics::Infinity, tmax = Physics::Infinity;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0.0f) {
            if (o[i] < lo[i] || o[i] > hi[i])
                return false;
            continue;
        }
        float t1 = (lo[i] - o[i]) / d[i], t2 = (hi[i] - o[i]) / d[i];
        // The ray enters by the low face, whose normal points to the negative side, unless the
        // swap below shows that it comes from the high one.
        float s = -1.0f;
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1.0f;
        }
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = s;
        }
        if (t2 < tmax)
            tmax = t2;
        if (tmin > tmax)
            return false;
    }
    // A ray that starts inside the box does not hit it.
    if (axis < 0 || tmin < 0.0f || tmin > maxDistance)
        return false;
    glm::vec3 localNormal{0.0f};
    localNormal[axis] = sign;
    hit.distance = tmin;
    hit.point = ray.GetPoint(tmin);
    // The inverse transpose keeps the normal perpendicular to the face under uneven scale.
    hit.normal = glm::normalize(glm::transpose(glm::mat3(inv)) * localNormal);
    hit.collider = const_cast<BoxCollider*>(this);
    return true;
}

} // namespace Engine
