/*
 * Takes a capsule slot from its server document through waiting, opening and completion, and tells
 * listeners about changes made after construction. EndTicks supplies the end time for the
 * readiness check, the time left and the opened fraction. Nothing here runs on a timer: asking for
 * the time left or the fraction is what completes a capsule whose time is up. Those two queries
 * can therefore change the status and raise CapsuleStateChanged in the middle of the call.
 */
#include "player/model/CapsuleSlot.h"

#include <stdexcept>

#include "engine/render/RenderAssets.h"
#include "engine/render/Sprite.h"
#include "foundation/core/AssetsManager.h"
#include "player/facades/PlayerFacade.h"
#include "player/model/PlayerCapsules.h"

namespace Game::PlayerData {

using Utils::DateTime;
using Utils::TimeHelper;
using Utils::TimeSpan;

CapsuleSlot::CapsuleSlot(int slotId_, const Json* data)
{
    if (data == nullptr)
        return;
    slotId = slotId_;
    id = JsonReader::String(data, "id");
    const std::string rarityName = JsonReader::String(data, "rarity");
    auto parsed = ParseEnumName(CapsuleRarityNames, rarityName, true);
    if (!parsed)
        throw DataFormatException("Unknown capsule rarity '" + rarityName + "'");
    rarity = *parsed;

    accelerationTime =
        TimeSpan(static_cast<std::int64_t>(JsonReader::Int(data, "activationTime")) * TimeSpan::TicksPerMillisecond);
    accelerationCost = AccelerationCost(JsonReader::Child(data, "accelerationCost"));
    contents = CapsuleContents(JsonReader::Child(data, "contents"));

    const Json* state = JsonReader::Child(data, "state");
    // A state id other than the two below, or a missing one, leaves the status at EMPTY even
    // though the id, rarity and contents have been filled in.
    const std::string stateId = JsonReader::String(state, "id");
    if (stateId == "DEACTIVATED") {
        status = CapsuleSlotStatus::INACTIVE;
    } else if (stateId == "ACTIVE") {
        try {
            activationTime = TimeHelper::GetDateTime(JsonReader::Long(state, "startedTime"));
        } catch (const std::out_of_range&) {
            // A start outside the calendar reads like a missing one.
            activationTime = TimeHelper::GetDateTime(0);
        }
        // Needs both the start and the duration, so they are read first. The status is set
        // directly and not through Complete, so loading a capsule that is already done adds no
        // unseen capsule and raises no event.
        status = IsCapsuleReady() ? CapsuleSlotStatus::COMPLETED : CapsuleSlotStatus::ACTIVE;
    }
}

CapsuleSlot::CapsuleSlot(int slotId_, CapsuleSlotStatus status_, CapsuleRarity type,
                         std::optional<DateTime> activationTime_, std::optional<TimeSpan> accelerationTime_,
                         std::optional<AccelerationCost> accelerationCost_)
    : slotId(slotId_), id("-"), status(status_), rarity(type), activationTime(activationTime_),
      accelerationTime(accelerationTime_), accelerationCost(accelerationCost_)
{}

std::optional<std::int64_t> CapsuleSlot::EndTicks() const
{
    if (!activationTime || !accelerationTime)
        return std::nullopt;
    return activationTime->Ticks() + accelerationTime->Ticks();
}

// At the exact end tick this is still false, and it stays false when the start or the duration is
// unknown.
bool CapsuleSlot::IsCapsuleReady() const
{
    auto end = EndTicks();
    return end && TimeHelper::ServerTime().Ticks() > *end;
}

// The unseen count, the remembered id and the status are all updated before the event, so handlers
// see the finished state.
void CapsuleSlot::Complete()
{
    Facades::PlayerFacade().AddUnseenCapsule();
    if (id)
        PlayerCapsules::RememberCountedCapsule(*id);
    status = CapsuleSlotStatus::COMPLETED;
    CapsuleStateChanged.Invoke(this);
}

TimeSpan CapsuleSlot::TimeForCompletion()
{
    switch (status) {
    case CapsuleSlotStatus::ACTIVE: {
        auto end = EndTicks();
        if (!end) {
            // An opening without a start or duration has nothing left to wait for.
            Complete();
            return TimeSpan();
        }
        // Worked out before Complete and returned unchanged: an end at tick 1000 and a server time
        // of 1200 give -200. Complete also moves the status away from ACTIVE, so the next call
        // takes the default branch and does not complete the capsule again.
        TimeSpan left(*end - TimeHelper::ServerTime().Ticks());
        if (left.Ticks() <= 0)
            Complete();
        return left;
    }
    case CapsuleSlotStatus::INACTIVE:
        return accelerationTime.value_or(TimeSpan());
    default:
        return TimeSpan();
    }
}

float CapsuleSlot::CompletedPercent()
{
    auto end = EndTicks();
    if (!end)
        return 0;
    // A duration of zero keeps the fraction at 1, which avoids the division. Otherwise 250 ticks
    // left of 1000 give 0.75. EndTicks having a value guarantees that accelerationTime has one
    // too.
    float p = 1;
    if (accelerationTime->Ticks() > 0) {
        auto left = static_cast<float>(*end - TimeHelper::ServerTime().Ticks());
        p = 1 - left / static_cast<float>(accelerationTime->Ticks());
    }
    if (p >= 1)
        Complete();
    return p;
}

// The duration is not touched here. If it is unknown, the next TimeForCompletion call completes
// the capsule at once.
void CapsuleSlot::Activate(DateTime startTime)
{
    activationTime = startTime;
    status = CapsuleSlotStatus::ACTIVE;
    CapsuleStateChanged.Invoke(this);
}

// Only the status changes; the id, rarity and contents stay readable after the slot is emptied.
void CapsuleSlot::Collect()
{
    ChangeStatus(CapsuleSlotStatus::EMPTY);
}

void CapsuleSlot::Accelerate()
{
    ChangeStatus(CapsuleSlotStatus::EMPTY);
}

// Sets any status without checking the transition. Passing COMPLETED does not count an unseen
// capsule, as Complete does.
void CapsuleSlot::ChangeStatus(CapsuleSlotStatus newStatus)
{
    status = newStatus;
    CapsuleStateChanged.Invoke(this);
}

std::optional<Api::Commands::RejectCause> CapsuleSlot::ValidateCapsuleAccelerationRejection() const
{
    Facades::PlayerFacade facade;
    auto capsules = facade.GetPlayer().Capsules();
    if (!capsules)
        return Api::Commands::RejectCause::NotAllowed;
    // A slot without an id passes null as the capsule. The pointer comes from a temporary that
    // lives until the end of this statement, so it must not be kept.
    return capsules->ValidateCapsuleAcceleration(id ? facade.GetCapsule(*id).get() : nullptr,
                                                 facade.GetSpendableGems());
}

// An empty slot ignores the rarity, while all other states share one picture per rarity: ACTIVE
// with RARE gives "Textures/Chest/ChestSilver". NONE adds no name, leaving only the folder.
std::string CapsuleSlot::GetChestIconPath(CapsuleSlotStatus state, CapsuleRarity type)
{
    std::string_view name;
    if (state == CapsuleSlotStatus::EMPTY) {
        name = EMPTY_ICON_PATH;
    } else {
        switch (type) {
        case CapsuleRarity::COMMON:
            name = BRONZE_ICON_PATH;
            break;
        case CapsuleRarity::RARE:
            name = SILVER_ICON_PATH;
            break;
        case CapsuleRarity::EXCEPTIONAL:
            name = GOLD_ICON_PATH;
            break;
        case CapsuleRarity::NONE:
            break;
        }
    }
    return "Textures/Chest/" + std::string(name);
}

std::shared_ptr<Engine::Sprite> CapsuleSlot::GetChestIconState(CapsuleSlotStatus state, CapsuleRarity type)
{
    Engine::RenderAssets::RegisterLoaders();
    return Corvane::Utils::Assets::AssetsManager::Load<Engine::Sprite>(GetChestIconPath(state, type));
}

} // namespace Game::PlayerData
