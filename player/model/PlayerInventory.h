#pragma once
// The models the player has won and not yet placed or sold.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "player/model/InventoryItem.h"

namespace Game::PlayerData {

class PlayerInventory
{
public:
    using ChangedEventHandler = Engine::Event<>;
    using UnseenInventoryEventHandler = Engine::Event<>;
    using ItemPtr = std::shared_ptr<InventoryItem>;

    // Device preference of the unseen counter.
    static constexpr const char* UnseenKey = "INVENTORY_NOTIS";

    PlayerInventory() = default;
    // Reads the "inventory" section. Throws DataFormatException for an unknown rarity.
    explicit PlayerInventory(const Json* data);
    PlayerInventory(const PlayerInventory&) = delete;
    PlayerInventory& operator=(const PlayerInventory&) = delete;

    const std::vector<ItemPtr>& Items() const { return items; }
    int ModelsInInventory() const { return modelsInInventory; }
    int UnseenItems() const { return unseenItems; }
    // Stores the value (no cap), raises UnseenInventoryChanged and stores the counter.
    void UnseenItems(int value);

    // Adds to the held item of the same model id, or appends the item; then Changed.
    void AddItem(const ItemPtr& item);
    // One unit less (the item stays listed); then Changed.
    void RemoveItem(const ItemPtr& item);
    ItemPtr GetItemByModelId(const std::string& modelId) const;
    ItemPtr GetItemByBlueprintId(const std::string& blueprintId) const;
    // The coins one model of that rarity sells for; none when the document listed no price for it.
    std::optional<int> GetItemSellPrice(ModelRarity rarity) const;
    const std::map<ModelRarity, int>& SellPrices() const { return sellPrices; }

    // Takes over the other's items, counters included (the sell prices stay).
    void CopyDataFrom(const PlayerInventory& other);
    void ClearAll();

    ChangedEventHandler Changed;
    UnseenInventoryEventHandler UnseenInventoryChanged;

private:
    std::map<ModelRarity, int> sellPrices;
    int unseenItems = 0;
    std::vector<ItemPtr> items;
    int modelsInInventory = 0;
};

} // namespace Game::PlayerData
