/*
 * Keeps the won models as a list of shared items, with a running total of units that has to change
 * together with their quantities. Adding, removing, copying and clearing adjust both, so a
 * quantity changed directly on an item leaves the total behind. The unseen counter is independent
 * of the items and lives in the device preferences, not in the document.
 */
#include "player/model/PlayerInventory.h"

#include "engine/prefs/PlayerPrefs.h"

namespace Game::PlayerData {

PlayerInventory::PlayerInventory(const Json* data)
{
    unseenItems = Engine::PlayerPrefs::GetInt(UnseenKey, 0);
    if (const Json* models = JsonReader::Array(data, "models")) {
        items.reserve(models->size());
        for (const Json& element : *models) {
            auto item = std::make_shared<InventoryItem>(&element);
            // Units are summed, not entries: two items with quantities 2 and 3 give 5.
            modelsInInventory += item->Quantity();
            items.push_back(std::move(item));
        }
    }
    if (const Json* prices = JsonReader::Object(data, "sellPrices")) {
        for (auto it = prices->begin(); it != prices->end(); ++it)
            sellPrices[InventoryItem::ParseRarity(it.key())] = JsonReader::AsInt(&*it);
    }
}

void PlayerInventory::UnseenItems(int value)
{
    unseenItems = value;
    UnseenInventoryChanged.Invoke();
    Engine::PlayerPrefs::SetInt(UnseenKey, value);
}

void PlayerInventory::AddItem(const ItemPtr& item)
{
    if (!item)
        return;
    // With a match only the quantity is taken over: 2 held plus 3 added gives 5, and the passed
    // object is not kept. Without one the object itself is listed and shared with the caller.
    if (ItemPtr held = GetItemByModelId(item->ModelId()))
        held->Quantity(held->Quantity() + item->Quantity());
    else
        items.push_back(item);
    modelsInInventory += item->Quantity();
    Changed.Invoke();
}

void PlayerInventory::RemoveItem(const ItemPtr& item)
{
    if (!item)
        return;
    // The unit is taken from the object passed in, with no look-up, so it must be a listed item
    // with units left for the total to stay right.
    item->Quantity(item->Quantity() - 1);
    --modelsInInventory;
    Changed.Invoke();
}

PlayerInventory::ItemPtr PlayerInventory::GetItemByModelId(const std::string& modelId) const
{
    for (const ItemPtr& item : items) {
        if (item->ModelId() == modelId)
            return item;
    }
    return nullptr;
}

PlayerInventory::ItemPtr PlayerInventory::GetItemByBlueprintId(const std::string& blueprintId) const
{
    for (const ItemPtr& item : items) {
        if (item->BlueprintId() == blueprintId)
            return item;
    }
    return nullptr;
}

std::optional<int> PlayerInventory::GetItemSellPrice(ModelRarity rarity) const
{
    // find is used because operator[] would insert a price of 0 and hide that none was listed.
    auto it = sellPrices.find(rarity);
    if (it == sellPrices.end())
        return std::nullopt;
    return it->second;
}

void PlayerInventory::CopyDataFrom(const PlayerInventory& other)
{
    unseenItems = other.unseenItems;
    modelsInInventory = other.modelsInInventory;
    // Only the pointers are copied: both inventories share the item objects afterwards, while each
    // keeps its own total.
    items = other.items;
}

void PlayerInventory::ClearAll()
{
    // Set directly and not through the setter, so no event is raised and the stored preference
    // keeps its value.
    unseenItems = 0;
    items.clear();
    modelsInInventory = 0;
}

} // namespace Game::PlayerData
