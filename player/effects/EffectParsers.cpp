/*
 * Turns the JSON properties of server records into effect objects that are applied later. Every
 * parser returns null when a record lacks what it needs, so callers must expect a null effect. The
 * coin and gem parsers share one template and differ just in the record type, while the level,
 * capsule and model parsers read nested objects.
 */
#include "player/effects/EffectParsers.h"

#include "engine/log/Debug.h"
#include "player/effects/AddCapsule.h"
#include "player/effects/AddCoins.h"
#include "player/effects/AddGems.h"
#include "player/effects/AddModel.h"
#include "player/effects/RemoveCoins.h"
#include "player/effects/RemoveGems.h"
#include "player/effects/SetLevel.h"

namespace Game::Api::Effects {

using PlayerData::Json;
using PlayerData::JsonReader;

namespace {

// The four wallet records carry one "quantity"; without it there is no record.
template <typename Record> std::shared_ptr<IEffect> QuantityRecord(const Json* properties)
{
    const Json* quantity = JsonReader::Child(properties, "quantity");
    // Tests the node, not its number, so a quantity of 0 still makes a record.
    return quantity ? std::make_shared<Record>(JsonReader::AsInt(quantity)) : nullptr;
}

} // namespace

namespace Factories {

std::shared_ptr<IEffect> AddCoinsParser::Parse(const Json* properties) const
{
    return QuantityRecord<AddCoins>(properties);
}

std::shared_ptr<IEffect> RemoveCoinsParser::Parse(const Json* properties) const
{
    return QuantityRecord<RemoveCoins>(properties);
}

} // namespace Factories

namespace Parsers {

std::shared_ptr<IEffect> AddGemsParser::Parse(const Json* properties) const
{
    return QuantityRecord<AddGems>(properties);
}

std::shared_ptr<IEffect> RemoveGemsParser::Parse(const Json* properties) const
{
    return QuantityRecord<RemoveGems>(properties);
}

std::shared_ptr<IEffect> SetLevelParser::Parse(const Json* properties) const
{
    const Json* level = JsonReader::Child(properties, "level");
    const Json* experience = JsonReader::Child(level, "experience");
    const Json* value = JsonReader::Child(level, "value");
    const Json* current = JsonReader::Child(experience, "current");
    const Json* max = JsonReader::Child(experience, "max");
    // All three numbers must be present, though each may be zero. A level with value 5 and
    // experience current 30, max 100 gives SetLevel(5, 30, 100).
    if (!value || !current || !max)
        return nullptr;
    return std::make_shared<SetLevel>(JsonReader::AsInt(value), JsonReader::AsInt(current), JsonReader::AsInt(max));
}

std::shared_ptr<IEffect> AddCapsuleParser::Parse(const Json* properties) const
{
    const Json* capsule = JsonReader::Child(properties, "capsule");
    if (capsule == nullptr)
        return nullptr;
    // The slot is picked while reading, not when the effect is applied, because the capsule slot
    // object needs its slot id at construction.
    auto slotId = Facades::PlayerFacade().GetCapsuleEmptySlotId();
    const std::string id = JsonReader::String(capsule, "id");
    // With no free slot the capsule is dropped with a warning, and the caller gets null instead of
    // an effect.
    if (!slotId) {
        Engine::Debug::LogWarningFormat("No empty capsule slot for capsule {0}, skipped", id);
        return nullptr;
    }
    // An unknown rarity fails the build of the slot, and with it the reading of the effect.
    return std::make_shared<AddCapsule>(std::make_shared<PlayerData::CapsuleSlot>(*slotId, capsule));
}

std::shared_ptr<IEffect> AddModelParser::Parse(const Json* properties) const
{
    // Absent properties return quietly, whereas a rarity that cannot be matched is logged as an
    // error below.
    if (properties == nullptr)
        return nullptr;
    const Json* model = JsonReader::Child(properties, "model");
    const std::string rarityName = JsonReader::String(model, "rarity");
    auto rarity = PlayerData::ParseEnumName(Data::Player::Inventory::ModelRarityNames, rarityName, true);
    // Must come before the item is built, which dereferences the optional rarity.
    if (!rarity) {
        Engine::Debug::LogErrorFormat("Model {0} skipped: unknown rarity '{1}'", JsonReader::String(model, "id"),
                                      rarityName);
        return nullptr;
    }
    // The closing 1 is the quantity; it is fixed here and not read from the record.
    return std::make_shared<AddModel>(std::make_shared<PlayerData::InventoryItem>(
        JsonReader::String(model, "id"), JsonReader::String(model, "displayName"),
        JsonReader::String(model, "blueprintId"), JsonReader::Int(model, "blueprintVersion"), *rarity, 1));
}

} // namespace Parsers

} // namespace Game::Api::Effects
