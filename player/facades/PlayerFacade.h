/*
 * Passes requests on to the one player and holds no data of its own, so any instance serves as
 * well as the shared one. Plain forwards are written inline; methods that must cope with a missing
 * part of the player are in the source file. Methods are const because the facade itself does not
 * change, yet many of them alter the player.
 */
#pragma once
// The door to the player model. Every PlayerFacade reaches the one Player.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "player/facades/BaseFacade.h"
#include "player/model/Player.h"

namespace Game::Api::States {
// A declaration is enough here, since the type is only taken by reference; the source file
// includes the full one.
class PlayerState;
}

namespace Game::Facades {

class PlayerFacade : public BaseFacade<PlayerFacade>
{
public:
    using Player = PlayerData::Player;
    using CapsulePtr = std::shared_ptr<PlayerData::CapsuleSlot>;
    using ItemPtr = std::shared_ptr<PlayerData::InventoryItem>;
    using StagePtr = std::shared_ptr<PlayerData::Stage>;

    Player& GetPlayer() const { return Player::Instance(); }
    // Returned by reference, as is the token: copy it if the old value is needed after a new
    // sign-up.
    const std::string& GetUserId() const { return GetPlayer().UserId(); }
    const std::string& GetUserToken() const { return GetPlayer().UserToken(); }
    bool IsSignedUp() const { return GetPlayer().IsSignedUp(); }
    void SignUp(const std::string& uId, const std::string& uTkn, const Social::SocialNetwork* network) const
    {
        GetPlayer().SignUp(uId, uTkn, network);
    }
    void InitializePlayerState(Api::States::PlayerState& data) const;
    void CheckPlayerState() const { GetPlayer().CheckPlayerState(); }

    // May be null, like the wallet and the preferences; test the pointer before use.
    std::shared_ptr<PlayerData::PlayerProfile> GetProfile() const { return GetPlayer().UserProfile(); }
    bool HasSetProfile() const;
    std::shared_ptr<PlayerData::PlayerWallet> GetWallet() const { return GetPlayer().wallet(); }
    int GetSoftCoins() const;
    // The full gem balance, reserved gems included; to check whether something can be afforded,
    // use GetSpendableGems.
    int GetHardCoins() const;
    // The gems the local checks may spend: the wallet's less those that commands already sent will take.
    int GetSpendableGems() const;
    void UpdateCoins(int delta) const;
    void UpdateGems(int delta) const;
    int GetUserXp() const { return GetPlayer().UserXP(); }
    int GetUserLevel() const { return GetPlayer().UserLevel(); }
    // Takes the new level and XP values themselves, whereas UpdateCoins and UpdateGems take a
    // difference.
    void UpdateXP(int userLevel, int xp, int levelMaxXp) const { GetPlayer().UpdateXP(userLevel, xp, levelMaxXp); }

    std::vector<ItemPtr> GetInventoryItems() const;
    int GetInventoryItemsQuantity() const;
    bool IsModelAlreadyOnInventory(const std::string& blueprintId) const;
    ItemPtr GetItemByModelId(const std::string& modelId) const;
    // None when the price table lists no price for that rarity.
    std::optional<int> GetItemSellPrice(PlayerData::ModelRarity rarity) const;
    // For the counter alone: AddItem already calls it.
    void AddUnseenItem() const;
    void AddItem(const ItemPtr& item) const;
    void RemoveItem(const ItemPtr& item) const;

    std::map<int, CapsulePtr> GetCapsules() const;
    std::vector<CapsulePtr> GetNotEmptyCapsules() const;
    CapsulePtr GetCapsule(const std::string& id) const;
    std::optional<int> GetCapsuleEmptySlotId() const;
    void AddUnseenCapsule() const;
    void AddCapsule(const CapsulePtr& capsule) const;

    std::shared_ptr<PlayerData::Island> GetMapIsland(const std::string& islandId) const;
    std::shared_ptr<PlayerData::Island> GetMapIsland(int islandNumber) const;
    StagePtr GetMapStage(const std::string& stageId) const;
    StagePtr GetMapStage(int stageNumber) const;
    std::shared_ptr<PlayerData::Spot> GetMapSpot(const std::string& spotId) const;
    int GetStagesCompleted() const;
    bool HasCompletedTutorial() const;

    // The player's pointer doubles as the flag: a challenge is available exactly while it is set.
    bool RandomChallengeAvailable() const { return GetPlayer().NextRandomChallenge != nullptr; }
    std::shared_ptr<GameData::ChallengeDefinition> GetRandomChallenge() const
    {
        // Null when none is waiting. The caller shares ownership, so the challenge stays valid
        // after RemoveNextRandomChallenge.
        return GetPlayer().NextRandomChallenge;
    }
    // Drops only the player's hold on the challenge; doing it twice is harmless.
    void RemoveNextRandomChallenge() const { GetPlayer().NextRandomChallenge.reset(); }

    std::shared_ptr<Data::Player::PlayerPreferences> GetPreferences() const { return GetPlayer().Preferences(); }
    void SetPreference(const std::string& key, const std::optional<std::string>& value) const;
    bool IsBuyer() const;
    void IncrementPurchases() const;
    void IncrementProfitablePurchases() const;
    bool IsFirstPurchase() const;
};

} // namespace Game::Facades
