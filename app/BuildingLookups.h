#pragma once
// What the played sessions look up in a challenge being built: the constructor, its palette, the node a tap
// on which places a voxel at a position, and a wrong voxel to place.
#include <string>

#include <glm/glm.hpp>

namespace Game::Logic::Gameplay::Constructor {
class GameVoxelConstructor;
class VoxelController;
} // namespace Game::Logic::Gameplay::Constructor
namespace Game::Logic::Gameplay::Menu {
class VoxelColorsMenu;
}
namespace Game::Utils {
class ClickeableSceneObject;
}

namespace Game::Program::Building {

// The constructor of the challenge in play, or null.
Logic::Gameplay::Constructor::GameVoxelConstructor* Constructor();
// Its palette, or null.
Logic::Gameplay::Menu::VoxelColorsMenu* Palette();
// A shown node that places the voxel at the position: on a shown neighbour, or on the floor below; null when none.
Utils::ClickeableSceneObject* NodeToward(Logic::Gameplay::Constructor::GameVoxelConstructor& c,
                                         const glm::vec3& position);

// A missing voxel that a shown node reaches, that node, and a colour in stock that is not the voxel's own.
struct WrongPlacement
{
    Logic::Gameplay::Constructor::VoxelController* target = nullptr;
    Utils::ClickeableSceneObject* node = nullptr;
    std::string colour;
};
// The first such placement of the blueprint; no target when there is none.
WrongPlacement FindWrongPlacement(Logic::Gameplay::Constructor::GameVoxelConstructor& c,
                                  Logic::Gameplay::Menu::VoxelColorsMenu& palette);

} // namespace Game::Program::Building
