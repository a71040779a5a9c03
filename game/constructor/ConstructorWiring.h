#pragma once
// Installs what the construction game offers the layers below: its templates, and the win popups
// the challenge definitions open.
namespace Game::Logic::Gameplay::Constructor {

class ConstructorWiring
{
public:
    // Safe to call again.
    static void Install();
};

} // namespace Game::Logic::Gameplay::Constructor
