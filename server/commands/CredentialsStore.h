#pragma once
// Forgets the stored sign-in when the server no longer accepts it.
namespace Game::Api::Commands {

class CredentialsStore
{
public:
    // Clears the user id, token and network from the player and the device preferences.
    static void Forget();
};

} // namespace Game::Api::Commands
