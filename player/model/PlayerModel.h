/*
 * Holds the identity, progress and data parts of one player behind accessors, with virtual steps
 * that a derived class can extend. Signing up stores the credentials, and filling from a parsed
 * state supplies the parts and marks the model as initialized. Restarting clears the contents and
 * that mark, after which the model can be filled again.
 */
#pragma once
// The plain data holder of the signed-in player.
#include <memory>
#include <string>

#include "player/challenges/ChallengeDefinition.h"
#include "player/model/PlayerCapsules.h"
#include "player/model/PlayerInventory.h"
#include "player/model/PlayerMap.h"
#include "player/model/PlayerPreferences.h"
#include "player/model/PlayerProfile.h"
#include "player/model/PlayerStats.h"
#include "player/model/PlayerWallet.h"
#include "player/model/SocialNetwork.h"

namespace Game::Api::States {
// A forward declaration is enough, since this header only takes the state by reference.
class PlayerState;
}

namespace Game::PlayerData {

class PlayerModel
{
public:
    using PlayerStats = Data::Player::PlayerStats;
    using PlayerPreferences = Data::Player::PlayerPreferences;
    using SocialNetworkPtr = const Social::SocialNetwork*;

    PlayerModel() = default;
    // A copy would share its parts with the original through the pointers, so copying is ruled
    // out.
    PlayerModel(const PlayerModel&) = delete;
    PlayerModel& operator=(const PlayerModel&) = delete;
    virtual ~PlayerModel() = default;

    const std::string& UserId() const { return userId; }
    void UserId(std::string v) { userId = std::move(v); }
    const std::string& UserToken() const { return userToken; }
    void UserToken(std::string v) { userToken = std::move(v); }
    SocialNetworkPtr SocialNetwork() const { return socialNetwork; }
    void SocialNetwork(SocialNetworkPtr v) { socialNetwork = v; }
    bool IsFirstLogin() const { return isFirstLogin; }
    void IsFirstLogin(bool v) { isFirstLogin = v; }
    bool IsInitialized() const { return isInitialized; }
    void IsInitialized(bool v) { isInitialized = v; }

    // This and the other part accessors return null until a fill has supplied the part, so callers
    // must check before the first InitializePlayerState.
    const std::shared_ptr<PlayerProfile>& UserProfile() const { return userProfile; }
    int UserXP() const { return userXP; }
    int LevelMaxXp() const { return levelMaxXP; }
    int UserLevel() const { return userLevel; }
    const std::shared_ptr<PlayerInventory>& Inventory() const { return inventory; }
    const std::shared_ptr<PlayerMap>& Map() const { return map; }
    const std::shared_ptr<PlayerWallet>& wallet() const { return wallet_; }
    const std::shared_ptr<PlayerCapsules>& Capsules() const { return capsules; }
    const std::shared_ptr<PlayerStats>& Stats() const { return stats; }
    const std::shared_ptr<PlayerPreferences>& Preferences() const { return preferences; }
    // XP over the level maximum; 0 when the maximum is 0.
    float UserLevelPercent() const;

    // Needs both the id and the token, and says nothing about whether the player's data has been
    // loaded.
    bool IsSignedUp() const { return !userId.empty() && !userToken.empty(); }

    virtual void SignUp(const std::string& uId, const std::string& uTkn, SocialNetworkPtr network);
    // Adopts the state's parts on the first fill, copies into the held parts afterwards.
    virtual void InitializePlayerState(Api::States::PlayerState& playerState);
    virtual void UpdateXP(int level, int xp, int maxXp);
    // Does nothing here; UpdateXP calls it when the new level is higher than the held one.
    virtual void LevelUp() {}
    virtual void Restart() { ClearAll(); }

    // Not virtual: a derived class with state of its own to reset can override Restart.
    void ClearAll();

    std::shared_ptr<GameData::ChallengeDefinition> NextRandomChallenge;

protected:
    bool isFirstLogin = false;
    // Set by a fill and dropped by ClearAll; the public setter can also change it.
    bool isInitialized = false;
    std::string userId;
    std::string userToken;
    // A plain pointer that this class never deletes, so the network object must outlive its use
    // here.
    SocialNetworkPtr socialNetwork = nullptr;
    // The pointed-to object stays the same across later fills and ClearAll; only its contents
    // change.
    std::shared_ptr<PlayerProfile> userProfile;
    int userXP = 0;
    // Zero means no maximum is known, and UserLevelPercent then skips the division.
    int levelMaxXP = 0;
    int userLevel = 0;
    std::shared_ptr<PlayerInventory> inventory;
    std::shared_ptr<PlayerMap> map;
    std::shared_ptr<PlayerWallet> wallet_;
    std::shared_ptr<PlayerCapsules> capsules;
    std::shared_ptr<PlayerStats> stats;
    std::shared_ptr<PlayerPreferences> preferences;
};

} // namespace Game::PlayerData
