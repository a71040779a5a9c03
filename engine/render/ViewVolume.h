#pragma once
// Engine-internal: what a camera's view takes in, as six planes (inside: dot(plane, point) >= 0).
#include <algorithm>

#include <glm/glm.hpp>

namespace Engine {

struct ViewVolume
{
    glm::vec4 planes[6];

    explicit ViewVolume(const glm::mat4& viewProj)
    {
        const glm::mat4 m = glm::transpose(viewProj);
        for (int i = 0; i < 3; ++i) {
            planes[2 * i] = m[3] + m[i];
            planes[2 * i + 1] = m[3] - m[i];
        }
        for (glm::vec4& p : planes)
            p /= std::max(glm::length(glm::vec3(p)), 1e-20f);
    }
    // Whether any of the sphere may be in view.
    bool Sees(const glm::vec3& centre, float radius) const
    {
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius)
                return false;
        return true;
    }
};

} // namespace Engine
