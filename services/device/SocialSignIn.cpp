/*
 * Turns a platform's answer to a sign-in into a credentials result. SocialFacade asks its adapter,
 * which reuses the credentials of a player already signed in or else starts the platform's
 * Authenticate, and OnAuthenticate then fills the shared result. Both platforms answer inside that
 * call, so the result is settled by the time Login returns.
 */
#include "services/device/SocialSignIn.h"

#include "engine/log/Debug.h"
#include "player/settings/LocalProperties.h"
#include "services/device/LocalNotificationBridge.h"

namespace Game::Services {

void SimulatedGameServicesPlatform::Authenticate(bool, std::function<void(bool, const std::string&)> done)
{
    ++authentications;
    if (refuse) {
        done(false, "Sign-in cancelled");
        return;
    }
    userId = "local-player-" + LocalNotificationBridge::DeviceId();
    authenticated = true;
    done(true, "");
}

std::shared_ptr<CredentialsResult> EngineSocialAdapter::Login(bool silent)
{
    // A signed-in player whose id or token is empty falls through to a new sign-in instead of
    // getting half-filled credentials.
    if (IsAuthenticated())
        if (auto credentials = GetCredentials())
            return CredentialsResult::WithData(*credentials);
    return Authenticate(silent);
}

std::optional<SocialCredentials> EngineSocialAdapter::GetCredentials() const
{
    const std::string id = platform().UserId();
    const std::string token = GetToken();
    if (id.empty() || token.empty())
        return std::nullopt;
    // The credentials keep the network's address, so Network must return an object that outlives
    // them, as the static PLAY_GAMES does.
    return SocialCredentials{&Network(), id, token};
}

void EngineSocialAdapter::OnAuthenticate(bool success, const std::string& message,
                                         const std::shared_ptr<CredentialsResult>& result)
{
    if (!success) {
        result->SetError("failure", message);
        return;
    }
    // A successful sign-in can still end as a failure: with withToken false the token is empty and
    // GetCredentials gives nothing.
    if (auto credentials = GetCredentials())
        result->FillData(*credentials);
    else
        result->SetError("failure", "Could not get " + Network().Id() + " credentials");
}

std::shared_ptr<CredentialsResult> PlayGamesAdapter::Authenticate(bool silent)
{
    if (!games->IsSupported())
        return CredentialsResult::WithError("not.supported", "Play games not supported");
    auto result = std::make_shared<CredentialsResult>();
    games->Authenticate(
        silent, [this, result](bool success, const std::string& message) { OnAuthenticate(success, message, result); });
    return result;
}

std::shared_ptr<IGameServicesPlatform> SocialFacade::PlatformFromProperties()
{
    if (Settings::LocalProperties::GetBool("social.simulated").value_or(false)) {
        Engine::Debug::Log("Game services: simulated sign-in (the game server takes it in test mode only)");
        return std::make_shared<SimulatedGameServicesPlatform>();
    }
    return std::make_shared<UnsupportedGameServicesPlatform>();
}

} // namespace Game::Services
