/*
 * Holds the fixed tables for the six sides of a cell, each built on first use and shared from then
 * on.
 */
#include "player/blueprints/Voxel.h"

#include <glm/trigonometric.hpp>

namespace Game::GameData {

const std::map<Voxel::Side, glm::vec3>& Voxel::Direction()
{
    static const std::map<Side, glm::vec3> table{
        {Side::Bottom, {0, -1, 0}}, {Side::Top, {0, 1, 0}},   {Side::Left, {-1, 0, 0}},
        {Side::Right, {1, 0, 0}},   {Side::Rear, {0, 0, -1}}, {Side::Front, {0, 0, 1}},
    };
    return table;
}

// Each rotation turns the +z axis to the step in Direction: Right, 90 degrees about y, takes it to
// +x.
const std::map<Voxel::Side, glm::vec3>& Voxel::NodeRotationEuler()
{
    static const std::map<Side, glm::vec3> table{
        {Side::Bottom, {90, 0, 0}}, {Side::Top, {-90, 0, 0}},  {Side::Left, {0, 270, 0}},
        {Side::Right, {0, 90, 0}},  {Side::Rear, {0, 180, 0}}, {Side::Front, {0, 0, 0}},
    };
    return table;
}

const std::map<Voxel::Side, glm::quat>& Voxel::NodeRotation()
{
    // Derived from the Euler table, so a changed angle carries over. The quaternion constructor
    // expects radians.
    static const std::map<Side, glm::quat> table = [] {
        std::map<Side, glm::quat> t;
        for (const auto& [side, euler] : NodeRotationEuler())
            t.emplace(side, glm::quat(glm::radians(euler)));
        return t;
    }();
    return table;
}

} // namespace Game::GameData
