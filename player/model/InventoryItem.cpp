/*
 * Builds inventory items from JSON or from ready values; neither way sets the index, which stays 0
 * until its setter is called.
 */
#include "player/model/InventoryItem.h"

namespace Game::PlayerData {

ModelRarity InventoryItem::ParseRarity(const std::string& name)
{
    // "rare" and "RARE" both match. Missing or unknown text throws and does not fall back to
    // COMMON, so the JSON constructor fails as a whole.
    auto rarity = ParseEnumName(Data::Player::Inventory::ModelRarityNames, name, true);
    if (!rarity)
        throw DataFormatException("Unknown model rarity '" + name + "'");
    return *rarity;
}

InventoryItem::InventoryItem(const Json* data)
    : modelId(JsonReader::String(data, "id")), displayName(JsonReader::String(data, "displayName")),
      blueprintId(JsonReader::String(data, "blueprintId")), blueprintVersion(JsonReader::Int(data, "blueprintVersion")),
      quantity(JsonReader::Int(data, "quantity")), rarity(ParseRarity(JsonReader::String(data, "rarity")))
{}

// The strings are taken by value and moved into the members, which spares a second copy.
InventoryItem::InventoryItem(std::string modelId_, std::string displayName_, std::string blueprintId_,
                             int blueprintVersion_, ModelRarity rarity_, int quantity_)
    : modelId(std::move(modelId_)), displayName(std::move(displayName_)), blueprintId(std::move(blueprintId_)),
      blueprintVersion(blueprintVersion_), quantity(quantity_), rarity(rarity_)
{}

} // namespace Game::PlayerData
