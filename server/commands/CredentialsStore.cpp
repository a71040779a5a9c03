/*
 * Wipes the sign-in in two places, the live player object and the device preferences, so that
 * neither the running game nor the next start finds the old values.
 */
#include "server/commands/CredentialsStore.h"

#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "player/model/Player.h"

namespace Game::Api::Commands {

void CredentialsStore::Forget()
{
    using PlayerData::Player;
    Engine::Debug::LogWarning("Stored credentials were refused; signing up again");
    Player& player = Player::Instance();
    player.UserId("");
    player.UserToken("");
    player.SocialNetwork(nullptr);
    Engine::PlayerPrefs::DeleteKey(Player::UserIdKey);
    Engine::PlayerPrefs::DeleteKey(Player::UserTokenKey);
    Engine::PlayerPrefs::DeleteKey(Player::SocialNetworkKey);
    // Saved last so that the three deletions are written out together.
    Engine::PlayerPrefs::Save();
}

} // namespace Game::Api::Commands
