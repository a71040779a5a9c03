/*
 * Places a sphere in the world from its transform and gives its bounding box and its ray hit. The
 * cast solves a quadratic whose leading term is taken as 1, so distances rely on a unit ray
 * direction.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

namespace Engine {

glm::vec3 SphereCollider::worldCenter() const
{
    return transform().TransformPoint(center_);
}

float SphereCollider::worldRadius() const
{
    glm::vec3 s = glm::abs(transform().lossyScale());
    // The absolute values keep the radius positive under mirrored scales.
    return std::abs(radius_) * std::max({s.x, s.y, s.z});
}

Bounds SphereCollider::WorldBounds(const glm::mat4& toWorld) const
{
    float r = worldRadius();
    return Bounds(glm::vec3(toWorld * glm::vec4(center_, 1.0f)), glm::vec3(2.0f * r));
}

bool SphereCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const
{
    glm::vec3 c = worldCenter();
    float r = worldRadius();
    glm::vec3 oc = ray.origin - c;
    float b = glm::dot(oc, ray.direction);
    float cc = glm::dot(oc, oc) - r * r;
    if (cc <= 0.0f)
        return false; // starts inside
    float disc = b * b - cc;
    if (disc < 0.0f)
        return false;
    // The smaller root is the entry point: from 5 away towards a radius of 1, b is -5, cc is 24
    // and disc is 1, so t is 4.
    float t = -b - std::sqrt(disc);
    if (t < 0.0f || t > maxDistance)
        return false;
    hit.distance = t;
    hit.point = ray.GetPoint(t);
    hit.normal = glm::normalize(hit.point - c);
    hit.collider = const_cast<SphereCollider*>(this);
    return true;
}

} // namespace Engine
