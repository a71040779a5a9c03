#pragma once
// The six sides of a voxel cell with their unit steps and node rotations.
#include <map>
#include <utility>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Game::GameData {

class Voxel
{
public:
    enum class Side
    {
        None = 0,
        Top = 1,
        Bottom = 2,
        Left = 3,
        Right = 4,
        Front = 5,
        Rear = 6,
    };

    // Unit step to the neighbour cell on each side; None has no entry.
    static const std::map<Side, glm::vec3>& Direction();
    // Rotation of the node sphere on each side; None has no entry.
    static const std::map<Side, glm::quat>& NodeRotation();
    // The Euler angles (degrees, x y z) the rotations are made from.
    static const std::map<Side, glm::vec3>& NodeRotationEuler();
};

// One value per side of a cell.
template <typename T> class NeighborsInfo
{
public:
    NeighborsInfo(T bottom, T top, T left, T right, T rear, T front)
        : Top(std::move(top)), Bottom(std::move(bottom)), Left(std::move(left)), Right(std::move(right)),
          Rear(std::move(rear)), Front(std::move(front))
    {}
    T Top;
    T Bottom;
    T Left;
    T Right;
    T Rear;
    T Front;
};

} // namespace Game::GameData
