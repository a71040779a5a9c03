#pragma once
// Installs what the construction game offers the layers around it: its component types (its templates
// are data files), the GamePlay state's parts, the gameplay facade's host and the win popups.
namespace Game::Logic::Gameplay::Constructor {

class ConstructorWiring
{
public:
    // Safe to call again.
    static void Install();
};

} // namespace Game::Logic::Gameplay::Constructor
