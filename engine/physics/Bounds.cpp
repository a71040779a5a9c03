/*
 * Tests rays against an axis-aligned box by narrowing one entry-to-exit interval over the three
 * axes, and finds the axis-aligned box around a transformed one.
 */
#include "engine/physics/Bounds.h"

#include <algorithm>
#include <limits>

namespace Engine {

bool Bounds::IntersectRay(const Ray& ray, float& distance) const
{
    glm::vec3 lo = min(), hi = max();
    float tmin = 0.0f;
    float tmax = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        float o = ray.origin[i], d = ray.direction[i];
        // A ray parallel to these two faces never crosses them, so it misses unless its origin
        // lies between them.
        if (d == 0.0f) {
            if (o < lo[i] || o > hi[i])
                return false;
            continue;
        }
        float t1 = (lo[i] - o) / d, t2 = (hi[i] - o) / d;
        if (t1 > t2)
            std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax)
            return false;
    }
    distance = tmin;
    return true;
}

Bounds Bounds::Transformed(const glm::mat4& m) const
{
    glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.0f));
    glm::vec3 e{0.0f};
    // Absolute values make every axis add its full reach: extents of (1, 1, 1) turned 45 degrees
    // about z become about (1.41, 1.41, 1).
    for (int col = 0; col < 3; ++col)
        e += glm::abs(glm::vec3(m[col])) * extents[col];
    Bounds b;
    b.center = c;
    b.extents = e;
    return b;
}

} // namespace Engine
