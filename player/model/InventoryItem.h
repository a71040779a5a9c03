#pragma once
// All copies of one won model.
#include <string>

#include "player/model/EnumNames.h"
#include "player/model/JsonReader.h"

namespace Game::Data::Player::Inventory {

enum class ModelRarity
{
    COMMON = 0,
    RARE = 1,
    EXCEPTIONAL = 2,
};

inline constexpr PlayerData::EnumNameTable<ModelRarity, 3> ModelRarityNames{{
    {"COMMON", ModelRarity::COMMON},
    {"RARE", ModelRarity::RARE},
    {"EXCEPTIONAL", ModelRarity::EXCEPTIONAL},
}};

} // namespace Game::Data::Player::Inventory

namespace Game::PlayerData {

using Data::Player::Inventory::ModelRarity;

class InventoryItem
{
public:
    // One element of "models". Throws DataFormatException for an unknown rarity.
    explicit InventoryItem(const Json* data);
    InventoryItem(std::string modelId, std::string displayName, std::string blueprintId, int blueprintVersion,
                  ModelRarity rarity, int quantity);
    InventoryItem(const InventoryItem&) = delete;
    InventoryItem& operator=(const InventoryItem&) = delete;

    // The rarity of a name, letter case ignored; throws DataFormatException for an unknown one.
    static ModelRarity ParseRarity(const std::string& name);

    const std::string& ModelId() const { return modelId; }
    const std::string& DisplayName() const { return displayName; }
    const std::string& BlueprintId() const { return blueprintId; }
    int BlueprintVersion() const { return blueprintVersion; }
    ModelRarity Rarity() const { return rarity; }
    int Quantity() const { return quantity; }
    void Quantity(int v) { quantity = v; }
    int Index() const { return index; }
    void Index(int v) { index = v; }

private:
    std::string modelId;
    std::string displayName;
    std::string blueprintId;
    int blueprintVersion = 0;
    int quantity = 0;
    int index = 0;
    ModelRarity rarity = ModelRarity::COMMON;
};

} // namespace Game::PlayerData
