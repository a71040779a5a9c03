#include "foundation/scene/Vector3Extensions.h"

#include <cmath>

namespace Game::Utils {

bool Vector3Extensions::Approximately(const glm::vec3& from, const glm::vec3& to)
{
    return glm::length(from - to) <= Tolerance;
}

glm::vec3 Vector3Extensions::RoundToInt(const glm::vec3& target)
{
    // nearbyint rounds halves to even in the default rounding mode.
    return {std::nearbyint(target.x), std::nearbyint(target.y), std::nearbyint(target.z)};
}

} // namespace Game::Utils
