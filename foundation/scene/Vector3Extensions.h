#pragma once
#include <glm/glm.hpp>

namespace Game::Utils {

class Vector3Extensions
{
public:
    // Arrival tolerance: points closer than this count as the same.
    static constexpr float Tolerance = 1e-5f;
    static bool Approximately(const glm::vec3& from, const glm::vec3& to);
    // Each component to the nearest whole number, halves to the even one.
    static glm::vec3 RoundToInt(const glm::vec3& target);
};

} // namespace Game::Utils
