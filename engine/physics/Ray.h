#pragma once
// A half line from an origin along a unit direction.
#include <glm/glm.hpp>

namespace Engine {

struct Ray
{
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    Ray(const glm::vec3& o, const glm::vec3& d) : origin(o), direction(glm::length(d) > 0 ? glm::normalize(d) : d) {}
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace Engine
