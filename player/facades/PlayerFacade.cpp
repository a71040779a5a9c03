/*
 * Reads and changes the parts of the one player: wallet, inventory, capsules, map, preferences and
 * statistics. Each call fetches the part afresh, and the part may be null. Reads then give zero,
 * false, null or an empty result, and changes are dropped silently, so a zero balance can also
 * mean that there is no wallet yet.
 */
#include "player/facades/PlayerFacade.h"

#include "player/model/PlayerState.h"

namespace Game::Facades {

void PlayerFacade::InitializePlayerState(Api::States::PlayerState& data) const
{
    GetPlayer().InitializePlayerState(data);
}

// A profile without a name does not count as set.
bool PlayerFacade::HasSetProfile() const
{
    auto profile = GetProfile();
    return profile && !profile->Name().empty();
}

int PlayerFacade::GetSoftCoins() const
{
    auto w = GetWallet();
    return w ? w->Coins() : 0;
}

int PlayerFacade::GetHardCoins() const
{
    auto w = GetWallet();
    return w ? w->Gems() : 0;
}

// With 100 gems and 30 reserved this gives 70, while GetHardCoins still gives 100.
int PlayerFacade::GetSpendableGems() const
{
    auto w = GetWallet();
    return w ? w->Gems() - w->ReservedGems() : 0;
}

// The delta is signed: a negative one takes coins.
void PlayerFacade::UpdateCoins(int delta) const
{
    if (auto w = GetWallet())
        w->UpdateCoins(delta);
}

void PlayerFacade::UpdateGems(int delta) const
{
    if (auto w = GetWallet())
        w->UpdateGems(delta);
}

// The list is the caller's own, but its items are shared with the inventory: adding to the list
// changes nothing for the player, changing an item does.
std::vector<PlayerFacade::ItemPtr> PlayerFacade::GetInventoryItems() const
{
    auto inventory = GetPlayer().Inventory();
    return inventory ? inventory->Items() : std::vector<ItemPtr>{};
}

// Counts pieces, not entries: two items with quantities 3 and 1 give 4. Entries must not be null.
int PlayerFacade::GetInventoryItemsQuantity() const
{
    int sum = 0;
    for (const ItemPtr& item : GetInventoryItems())
        sum += item->Quantity();
    return sum;
}

bool PlayerFacade::IsModelAlreadyOnInventory(const std::string& blueprintId) const
{
    auto inventory = GetPlayer().Inventory();
    return inventory && inventory->GetItemByBlueprintId(blueprintId) != nullptr;
}

PlayerFacade::ItemPtr PlayerFacade::GetItemByModelId(const std::string& modelId) const
{
    auto inventory = GetPlayer().Inventory();
    return inventory ? inventory->GetItemByModelId(modelId) : nullptr;
}

// An empty result means either no inventory or no price for the rarity; it is not a price of zero.
std::optional<int> PlayerFacade::GetItemSellPrice(PlayerData::ModelRarity rarity) const
{
    auto inventory = GetPlayer().Inventory();
    return inventory ? inventory->GetItemSellPrice(rarity) : std::nullopt;
}

void PlayerFacade::AddUnseenItem() const
{
    if (auto inventory = GetPlayer().Inventory())
        inventory->UnseenItems(inventory->UnseenItems() + 1);
}

// Raises the unseen counter itself, by one whatever the item's quantity, so a caller that also
// used AddUnseenItem would count the item twice.
void PlayerFacade::AddItem(const ItemPtr& item) const
{
    AddUnseenItem();
    if (auto inventory = GetPlayer().Inventory())
        inventory->AddItem(item);
}

void PlayerFacade::RemoveItem(const ItemPtr& item) const
{
    if (auto inventory = GetPlayer().Inventory())
        inventory->RemoveItem(item);
}

std::map<int, PlayerFacade::CapsulePtr> PlayerFacade::GetCapsules() const
{
    auto capsules = GetPlayer().Capsules();
    return capsules ? capsules->Capsules() : std::map<int, CapsulePtr>{};
}

std::vector<PlayerFacade::CapsulePtr> PlayerFacade::GetNotEmptyCapsules() const
{
    // The map is ordered by slot number, so the list comes out in ascending slot order.
    std::vector<CapsulePtr> list;
    for (const auto& [slotId, slot] : GetCapsules()) {
        if (slot->Status() != PlayerData::CapsuleSlotStatus::EMPTY)
            list.push_back(slot);
    }
    return list;
}

PlayerFacade::CapsulePtr PlayerFacade::GetCapsule(const std::string& id) const
{
    auto capsules = GetPlayer().Capsules();
    if (!capsules)
        return nullptr;
    for (const auto& [slotId, slot] : capsules->Capsules()) {
        // A slot's id is optional; testing it first keeps slots without one out of the comparison.
        if (slot->Id() && *slot->Id() == id)
            return slot;
    }
    return nullptr;
}

// Empty both when no slot is free and when there are no capsules at all; callers must test it
// before using the number.
std::optional<int> PlayerFacade::GetCapsuleEmptySlotId() const
{
    auto capsules = GetPlayer().Capsules();
    return capsules ? capsules->GetEmptySlotId() : std::nullopt;
}

void PlayerFacade::AddUnseenCapsule() const
{
    if (auto capsules = GetPlayer().Capsules())
        capsules->UnseenCapsules(capsules->UnseenCapsules() + 1);
}

// Counts the capsule as unseen as well, so AddUnseenCapsule must not be called for it separately.
void PlayerFacade::AddCapsule(const CapsulePtr& capsule) const
{
    AddUnseenCapsule();
    if (auto capsules = GetPlayer().Capsules())
        capsules->AddCapsule(capsule);
}

std::shared_ptr<PlayerData::Island> PlayerFacade::GetMapIsland(const std::string& islandId) const
{
    auto map = GetPlayer().Map();
    return map ? map->GetIsland(islandId) : nullptr;
}

// The argument type picks the lookup: the number 3 searches by island number, the text "3" by id.
std::shared_ptr<PlayerData::Island> PlayerFacade::GetMapIsland(int islandNumber) const
{
    auto map = GetPlayer().Map();
    return map ? map->GetIsland(islandNumber) : nullptr;
}

PlayerFacade::StagePtr PlayerFacade::GetMapStage(const std::string& stageId) const
{
    auto map = GetPlayer().Map();
    return map ? map->GetStage(stageId) : nullptr;
}

PlayerFacade::StagePtr PlayerFacade::GetMapStage(int stageNumber) const
{
    auto map = GetPlayer().Map();
    return map ? map->GetStage(stageNumber) : nullptr;
}

std::shared_ptr<PlayerData::Spot> PlayerFacade::GetMapSpot(const std::string& spotId) const
{
    auto map = GetPlayer().Map();
    return map ? map->GetSpot(spotId) : nullptr;
}

int PlayerFacade::GetStagesCompleted() const
{
    auto map = GetPlayer().Map();
    return map ? map->StagesCompleted() : 0;
}

// The tutorial counts as done once this stage is unlocked, not once it has been played. A stage
// that is not found gives false.
bool PlayerFacade::HasCompletedTutorial() const
{
    auto stage = GetMapStage("island1-stage4");
    return stage && !stage->IsLocked();
}

// An empty value is passed on to the preferences too, not filtered out here.
void PlayerFacade::SetPreference(const std::string& key, const std::optional<std::string>& value) const
{
    if (auto preferences = GetPreferences())
        preferences->Set(key, value);
}

// Looks at the profitable purchases only; the general purchase count does not make a buyer.
bool PlayerFacade::IsBuyer() const
{
    auto stats = GetPlayer().Stats();
    return stats && stats->ProfitablePurchasesCount() > 0;
}

void PlayerFacade::IncrementPurchases() const
{
    if (auto stats = GetPlayer().Stats())
        stats->IncrementPurchases();
}

void PlayerFacade::IncrementProfitablePurchases() const
{
    if (auto stats = GetPlayer().Stats())
        stats->IncrementProfitablePurchases();
}

// True only while the count is exactly one, so ask after the purchase has been counted: at 0 and
// from 2 on it is false.
bool PlayerFacade::IsFirstPurchase() const
{
    auto stats = GetPlayer().Stats();
    return stats && stats->PurchasesCount() == 1;
}

} // namespace Game::Facades
