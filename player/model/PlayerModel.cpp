/*
 * Fills, updates and resets the data held for one player. A parsed state supplies the parts: the
 * first fill keeps the state's own objects, and later fills copy into them. Resetting empties the
 * parts but keeps the objects, so pointers handed out earlier stay valid.
 */
#include "player/model/PlayerModel.h"

#include "player/model/PlayerState.h"

namespace Game::PlayerData {

namespace {

// Keeping the held object preserves the listeners on its events. A null incoming part changes
// nothing, and the same object on both sides is not copied onto itself.
template <typename T> void AdoptOrCopy(std::shared_ptr<T>& held, const std::shared_ptr<T>& incoming)
{
    if (!incoming)
        return;
    if (!held)
        held = incoming;
    else if (held != incoming)
        held->CopyDataFrom(*incoming);
}

} // namespace

// The result is a fraction, not a value out of 100: 250 of 1000 gives 0.25.
float PlayerModel::UserLevelPercent() const
{
    if (levelMaxXP == 0)
        return 0;
    return static_cast<float>(userXP) / static_cast<float>(levelMaxXP);
}

void PlayerModel::SignUp(const std::string& uId, const std::string& uTkn, SocialNetworkPtr network)
{
    userId = uId;
    userToken = uTkn;
    socialNetwork = network;
}

void PlayerModel::InitializePlayerState(Api::States::PlayerState& playerState)
{
    AdoptOrCopy(userProfile, playerState.Profile);
    AdoptOrCopy(wallet_, playerState.Wallet);
    AdoptOrCopy(inventory, playerState.Inventory);
    AdoptOrCopy(capsules, playerState.Capsules);
    // On later fills the map's copy moves the elements out, so the state's own map ends up empty.
    AdoptOrCopy(map, playerState.Map);
    AdoptOrCopy(stats, playerState.Stats);
    AdoptOrCopy(preferences, playerState.Preferences);
    userXP = playerState.XP;
    userLevel = playerState.UserLevel;
    levelMaxXP = playerState.LevelMaxXP;
    NextRandomChallenge = playerState.Challenge;
    isInitialized = true;
}

void PlayerModel::UpdateXP(int level, int xp, int maxXp)
{
    // The hook runs before the fields change, so an override still sees the old level and XP. A
    // jump from 3 to 5 calls it once.
    if (userLevel < level)
        LevelUp();
    userXP = xp;
    levelMaxXP = maxXp;
    userLevel = level;
}

void PlayerModel::ClearAll()
{
    userId.clear();
    userToken.clear();
    socialNetwork = nullptr;
    if (userProfile)
        userProfile->ClearAll();
    if (wallet_)
        wallet_->ClearAll();
    if (inventory)
        inventory->ClearAll();
    if (capsules)
        capsules->ClearAll();
    if (map)
        map->ClearAll();
    userXP = 0;
    levelMaxXP = 0;
    userLevel = 0;
    if (stats)
        stats->ClearAll();
    if (preferences)
        preferences->Clear();
    NextRandomChallenge.reset();
    isInitialized = false;
}

} // namespace Game::PlayerData
