#pragma once
// Connects the lower modules to the server client: the player's services, the blueprints
// manager's source and the next challenge's blueprint preload.
namespace Game::Api::Commands {

class ServerClientSetup
{
public:
    static void Install();
};

} // namespace Game::Api::Commands
