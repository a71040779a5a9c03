#pragma once
// One filled cell of a blueprint: its position in the scene frame and its palette colour.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "player/model/JsonReader.h"

namespace Game::GameData {

class VoxelDefinition
{
public:
    VoxelDefinition() = default;
    // Reads one element of "voxels"; throws DataFormatException when "position"
    // does not hold three integers or "color" is outside the palette.
    VoxelDefinition(const PlayerData::Json& data, const std::vector<std::string>& palette);

    const glm::vec3& Position() const { return _position; }
    void Position(const glm::vec3& value) { _position = value; }
    const std::string& Color() const { return _color; }
    void Color(const std::string& value) { _color = value; }

    friend bool operator==(const VoxelDefinition&, const VoxelDefinition&) = default;

private:
    glm::vec3 _position{0, 0, 0};
    std::string _color;
};

} // namespace Game::GameData
