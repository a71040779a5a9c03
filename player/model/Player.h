#pragma once
// The one player of the process: credentials from the device preferences,
// parts filled from the server's player state, and the player-level events.
#include <memory>

#include "engine/core/Event.h"
#include "player/model/EventArgs.h"
#include "player/model/IPlayerServices.h"
#include "player/model/PlayerModel.h"

namespace Game::PlayerData {

class Player : public PlayerModel
{
public:
    using XPChangedEventHandler = Engine::Event<>;
    using PlayerEventHandler = Engine::Event<Player*, const EventArgs&>;

    static constexpr const char* UserIdKey = "PLAYER_USERID";
    static constexpr const char* UserTokenKey = "PLAYER_USERTOKEN";
    static constexpr const char* SocialNetworkKey = "PLAYER_SOCIALNETWORK";

    // Created on first use from the stored credentials.
    static Player& Instance();
    // Drops the instance, as a new process would start without one (tests).
    static void DestroyInstance();

    void SignUp(const std::string& uId, const std::string& uTkn, SocialNetworkPtr network) override;
    void InitializePlayerState(Api::States::PlayerState& playerState) override;
    void UpdateXP(int level, int xp, int maxXp) override;
    void LevelUp() override;
    void Restart() override;

    // Preloads the next random challenge's blueprint, or fetches a challenge when none is held.
    void CheckPlayerState();
    void PreloadNextRandomChallenge();
    void OnChallengeReceived(std::shared_ptr<GameData::ChallengeDefinition> challenge);

    // The subsystems the player calls on (analytics, triggers, blueprints, commands).
    void SetServices(std::shared_ptr<IPlayerServices> value) { services = std::move(value); }
    const std::shared_ptr<IPlayerServices>& Services() const { return services; }

    XPChangedEventHandler XPChanged;
    XPChangedEventHandler OnLevelUp;
    PlayerEventHandler RandomChallengeReceived;
    PlayerEventHandler PlayerInitialized;

private:
    Player();
    void ReadCredentials();

    static std::unique_ptr<Player>& instance();
    std::shared_ptr<IPlayerServices> services;
};

} // namespace Game::PlayerData
