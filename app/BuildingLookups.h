#pragma once
// What the played sessions look up in a challenge being built: the constructor, its palette, and the node a tap
// on which places a voxel at a position.
#include <glm/glm.hpp>

namespace Game::Logic::Gameplay::Constructor {
class GameVoxelConstructor;
}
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

} // namespace Game::Program::Building
