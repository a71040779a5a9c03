#pragma once
// The x and z bounds of one platform of a large model, half open.
#include <glm/vec3.hpp>

namespace Game::Logic::Gameplay::Constructor {

struct Limit
{
    int FromX = 0;
    int FromZ = 0;
    int ToX = 0;
    int ToZ = 0;

    Limit() = default;
    Limit(int fromX, int fromZ, int toX, int toZ) : FromX(fromX), FromZ(fromZ), ToX(toX), ToZ(toZ) {}

    bool IsInside(const glm::vec3& p) const
    {
        int x = static_cast<int>(p.x), z = static_cast<int>(p.z);
        return FromX <= x && x < ToX && FromZ <= z && z < ToZ;
    }
    // On the platform's edge, whatever the other coordinate is.
    bool IsBoundary(const glm::vec3& p) const
    {
        int x = static_cast<int>(p.x), z = static_cast<int>(p.z);
        return x == FromX || x == ToX - 1 || z == FromZ || z == ToZ - 1;
    }
};

} // namespace Game::Logic::Gameplay::Constructor
