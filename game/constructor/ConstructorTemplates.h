#pragma once
// The object templates of the construction game, registered by resource path: the level, the
// platforms, the voxel, node and floor pieces, the palette and its item, the gameplay screen and
// the popups of the end of a challenge.
namespace Game::Logic::Gameplay::Constructor {

class ConstructorTemplates
{
public:
    // Safe to call again.
    static void Register();
};

} // namespace Game::Logic::Gameplay::Constructor
