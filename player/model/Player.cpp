/*
 * Keeps the process-wide player and ties the model to the device preferences, the attached
 * services and the player events. Credentials are read at construction and on restart, and stored
 * at sign-up. Once a player state has been applied, the player either preloads the blueprint of
 * the random challenge it holds or requests a challenge, which is then held, preloaded and
 * announced. Services are optional and their steps are skipped without them, so they must be set
 * before the state is applied for these steps to happen.
 */
#include "player/model/Player.h"

#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/core/SessionFlags.h"
#include "player/model/PlayerState.h"

namespace Game::PlayerData {

std::unique_ptr<Player>& Player::instance()
{
    static std::unique_ptr<Player> single;
    return single;
}

Player& Player::Instance()
{
    auto& single = instance();
    // The constructor is private, so std::make_unique could not call it.
    if (!single)
        single.reset(new Player());
    return *single;
}

void Player::DestroyInstance()
{
    instance().reset();
}

Player::Player()
{
    ReadCredentials();
    // Both values are needed to count as a returning player. ReadCredentials leaves this flag
    // alone, so re-reading the credentials does not update it.
    isFirstLogin = userId.empty() || userToken.empty();
}

void Player::ReadCredentials()
{
    userId = Engine::PlayerPrefs::GetString(UserIdKey, "");
    userToken = Engine::PlayerPrefs::GetString(UserTokenKey, "");
    socialNetwork = Social::SocialNetwork::GetById(Engine::PlayerPrefs::GetString(SocialNetworkKey, ""));
}

void Player::SignUp(const std::string& uId, const std::string& uTkn, SocialNetworkPtr network)
{
    // The id only: the access token never goes into the log.
    Engine::Debug::Log("Player SignedUp with id: " + uId);
    PlayerModel::SignUp(uId, uTkn, network);
    Engine::PlayerPrefs::SetString(UserTokenKey, uTkn);
    Engine::PlayerPrefs::SetString(UserIdKey, uId);
    if (network != nullptr)
        Engine::PlayerPrefs::SetString(SocialNetworkKey, network->Id());
    Engine::PlayerPrefs::Save();
}

void Player::InitializePlayerState(Api::States::PlayerState& playerState)
{
    PlayerModel::InitializePlayerState(playerState);
    if (services)
        services->SetInitialUserProperties();
    CheckPlayerState();
    PlayerInitialized.Invoke(this, EventArgs::Empty);
}

void Player::CheckPlayerState()
{
    if (NextRandomChallenge) {
        PreloadNextRandomChallenge();
        return;
    }
    Engine::Debug::Log("There's no next challenge, download it in background, just in case");
    if (services)
        services->GetRandomChallenge([](std::shared_ptr<GameData::ChallengeDefinition> challenge) {
            // The answer may come later, so the player is looked up when it arrives. A captured
            // pointer would dangle if DestroyInstance had run in between.
            Player::Instance().OnChallengeReceived(std::move(challenge));
        });
}

void Player::PreloadNextRandomChallenge()
{
    if (NextRandomChallenge && services)
        services->PreloadBlueprint(NextRandomChallenge->BlueprintId().value_or(std::string()),
                                   NextRandomChallenge->BlueprintVersion());
}

void Player::OnChallengeReceived(std::shared_ptr<GameData::ChallengeDefinition> challenge)
{
    // An empty answer changes nothing and raises no event; the next CheckPlayerState asks again if
    // still no challenge is held.
    if (!challenge)
        return;
    Engine::Debug::LogFormat("Receive random challenge blueprint: {0}", challenge->BlueprintId().value_or(""));
    NextRandomChallenge = std::move(challenge);
    PreloadNextRandomChallenge();
    RandomChallengeReceived.Invoke(this, EventArgs());
}

void Player::UpdateXP(int level, int xp, int maxXp)
{
    // The model is updated first, so XPChanged listeners run after the change.
    PlayerModel::UpdateXP(level, xp, maxXp);
    XPChanged.Invoke();
}

void Player::LevelUp()
{
    OnLevelUp.Invoke();
    // Set before the trigger check, so that the check already runs with the flag in place.
    Corvane::Utils::SessionFlags::SetFlag("levelUp", true);
    if (services)
        services->CheckTriggers();
}

void Player::Restart()
{
    ClearAll();
    ReadCredentials();
}

} // namespace Game::PlayerData
