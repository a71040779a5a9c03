#pragma once
// One capsule slot: empty, or a capsule that waits, opens or is ready.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "foundation/core/TimeHelper.h"
#include "player/model/AccelerationCost.h"
#include "player/model/EnumNames.h"
#include "player/model/JsonReader.h"
#include "player/model/RejectCause.h"

namespace Engine {
class Sprite;
}

namespace Game::PlayerData {

enum class CapsuleSlotStatus
{
    EMPTY = 0,
    INACTIVE = 1,
    ACTIVE = 2,
    COMPLETED = 3,
};

enum class CapsuleRarity
{
    NONE = 0,
    COMMON = 1,
    RARE = 2,
    EXCEPTIONAL = 3,
};

inline constexpr EnumNameTable<CapsuleRarity, 4> CapsuleRarityNames{{
    {"NONE", CapsuleRarity::NONE},
    {"COMMON", CapsuleRarity::COMMON},
    {"RARE", CapsuleRarity::RARE},
    {"EXCEPTIONAL", CapsuleRarity::EXCEPTIONAL},
}};

inline constexpr EnumNameTable<CapsuleSlotStatus, 4> CapsuleSlotStatusNames{{
    {"EMPTY", CapsuleSlotStatus::EMPTY},
    {"INACTIVE", CapsuleSlotStatus::INACTIVE},
    {"ACTIVE", CapsuleSlotStatus::ACTIVE},
    {"COMPLETED", CapsuleSlotStatus::COMPLETED},
}};

class CapsuleSlot;
using CapsuleStateChangedEventHandler = Engine::Event<CapsuleSlot*>;

class CapsuleSlot
{
public:
    using AccelerationCost = Data::Player::Capsules::AccelerationCost;
    using CapsuleContents = Data::Player::Capsules::CapsuleContents;

    static constexpr std::string_view EMPTY_ICON_PATH = "ChestEmpty";
    static constexpr std::string_view BRONZE_ICON_PATH = "ChestBronze";
    static constexpr std::string_view SILVER_ICON_PATH = "ChestSilver";
    static constexpr std::string_view GOLD_ICON_PATH = "ChestGold";
    static constexpr std::string_view TITLE_CAPSULE = "CAPSULE";
    static constexpr std::string_view MESSAGE_CAPSULE = "TID_popup_open_capsule_text";

    // A slot from a capsule object (absent: an empty slot without id). Throws
    // DataFormatException for a rarity that is no CapsuleRarity name.
    CapsuleSlot(int slotId, const Json* data);
    // A slot with these values, id "-" and no contents.
    CapsuleSlot(int slotId, CapsuleSlotStatus status, CapsuleRarity type, std::optional<Utils::DateTime> activationTime,
                std::optional<Utils::TimeSpan> accelerationTime, std::optional<AccelerationCost> accelerationCost);
    CapsuleSlot(const CapsuleSlot&) = delete;
    CapsuleSlot& operator=(const CapsuleSlot&) = delete;

    int SlotId() const { return slotId; }
    const std::optional<std::string>& Id() const { return id; }
    virtual CapsuleSlotStatus Status() const { return status; }
    virtual ~CapsuleSlot() = default;
    CapsuleRarity Rarity() const { return rarity; }
    const std::optional<Utils::DateTime>& ActivationTime() const { return activationTime; }
    const std::optional<Utils::TimeSpan>& AccelerationTime() const { return accelerationTime; }
    const std::optional<AccelerationCost>& GetAccelerationCost() const { return accelerationCost; }
    const std::optional<CapsuleContents>& Contents() const { return contents; }
    void Contents(std::optional<CapsuleContents> value) { contents = std::move(value); }

    // Start and duration known and the server time strictly past their end.
    bool IsCapsuleReady() const;
    // Time left of an ACTIVE slot (not clamped); completes the capsule when none is left.
    // An INACTIVE slot gives its whole duration, any other status zero.
    Utils::TimeSpan TimeForCompletion();
    // Opened fraction; completes the capsule at 1 or more.
    float CompletedPercent();

    void Activate(Utils::DateTime startTime);
    void Collect();
    void Accelerate();
    void ChangeStatus(CapsuleSlotStatus newStatus);

    // The acceleration check of this capsule against the player's gems.
    std::optional<Api::Commands::RejectCause> ValidateCapsuleAccelerationRejection() const;
    bool ShouldShowConfirmationPopup() const { return !ValidateCapsuleAccelerationRejection().has_value(); }

    // The chest picture, loaded through the assets manager from GetChestIconPath; none when it is missing.
    static std::shared_ptr<Engine::Sprite> GetChestIconState(CapsuleSlotStatus state, CapsuleRarity type);
    std::shared_ptr<Engine::Sprite> GetChestIconCurrentState() const { return GetChestIconState(status, rarity); }
    // The resource path of the chest picture ("Textures/Chest/" + name).
    static std::string GetChestIconPath(CapsuleSlotStatus state, CapsuleRarity type);

    CapsuleStateChangedEventHandler CapsuleStateChanged;
    CapsuleStateChangedEventHandler CapsuleOpened;

private:
    // End of the opening in ticks, when start and duration are known.
    std::optional<std::int64_t> EndTicks() const;
    void Complete();

    int slotId = 0;
    std::optional<std::string> id;
    CapsuleSlotStatus status = CapsuleSlotStatus::EMPTY;
    CapsuleRarity rarity = CapsuleRarity::NONE;
    std::optional<Utils::DateTime> activationTime;
    std::optional<Utils::TimeSpan> accelerationTime;
    std::optional<AccelerationCost> accelerationCost;
    std::optional<CapsuleContents> contents;
};

} // namespace Game::PlayerData
