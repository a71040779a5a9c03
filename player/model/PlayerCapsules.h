#pragma once
// The capsule slots of the player and the unseen-capsules counter.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "player/model/CapsuleSlot.h"

namespace Game::PlayerData {

class PlayerCapsules
{
public:
    using UnseenCapsulesEventHandler = Engine::Event<>;
    using SlotPtr = std::shared_ptr<CapsuleSlot>;

    static constexpr int MAX_CAPSULES = 4;
    // A holder "size" above this makes the section unusable (it would only exhaust memory).
    static constexpr int SizeLimit = 1000;
    // Device preference of the unseen counter.
    static constexpr const char* UnseenKey = "CAPSULE_NOTIS";
    // Device preference of the ids of ready capsules already counted as unseen.
    static constexpr const char* CountedKey = "CAPSULE_NOTIS_COUNTED";

    PlayerCapsules() = default;
    // Reads the "capsuleHolder" section. Throws DataFormatException for an unknown rarity.
    explicit PlayerCapsules(const Json* data);
    PlayerCapsules(const PlayerCapsules&) = delete;
    PlayerCapsules& operator=(const PlayerCapsules&) = delete;
    ~PlayerCapsules();

    const std::map<int, SlotPtr>& Capsules() const { return capsules; }
    int UnseenCapsules() const { return unseenCapsules; }
    // Caps the value at the number of slots (once there are slots), raises
    // UnseenCapsulesChanged and stores the counter.
    void UnseenCapsules(int value);

    std::optional<int> GetEmptySlotId() const;
    // Replaces the slot of capsule->SlotId() and listens to it.
    void AddCapsule(SlotPtr capsule);
    SlotPtr FirstActiveCapsule() const;
    bool IsAnyActive() const { return IsAny(CapsuleSlotStatus::ACTIVE); }
    bool IsAnyInactive() const { return IsAny(CapsuleSlotStatus::INACTIVE); }
    bool IsAnyCompleted() const { return IsAny(CapsuleSlotStatus::COMPLETED); }

    // On the server clock now. An active capsule whose time is up is open: only collecting is left.
    static std::optional<Api::Commands::RejectCause> ValidateCapsuleAcceleration(const CapsuleSlot* capsule, int gems);
    // The same check at a given moment (a command's execution time, which the server prices by).
    static std::optional<Api::Commands::RejectCause> ValidateCapsuleAcceleration(const CapsuleSlot* capsule, int gems,
                                                                                 const Utils::DateTime& at);
    // Time left without side effects: the whole duration while inactive, never negative.
    static Utils::TimeSpan CalculateLeftTime(const CapsuleSlot& capsule);
    static Utils::TimeSpan CalculateLeftTime(const CapsuleSlot& capsule, const Utils::DateTime& at);
    static int CalculateCost(const CapsuleSlot& capsule);
    static int CalculateCost(const CapsuleSlot& capsule, const Utils::DateTime& at);
    // Active with time left at that moment, whatever the slot's stored status says.
    static bool IsOpening(const CapsuleSlot& capsule, const Utils::DateTime& at);
    static Utils::DateTime GetServerTime();

    // Takes over the other's slots; the unseen counter is capped by this holder's slots.
    void CopyDataFrom(PlayerCapsules& other);
    // Counter 0, no slots.
    void ClearAll();

    // Notes that a ready capsule has been counted as unseen, so later builds do not count it again.
    static void RememberCountedCapsule(const std::string& capsuleId);

    CapsuleStateChangedEventHandler CapsuleStateChanged;
    UnseenCapsulesEventHandler UnseenCapsulesChanged;

private:
    bool IsAny(CapsuleSlotStatus status) const;
    void Subscribe(const SlotPtr& slot);
    void UnsubscribeAll();
    void OnCapsuleStateChanged(CapsuleSlot* slot);

    int unseenCapsules = 0;
    bool hasMap = false;
    std::map<int, SlotPtr> capsules;
    std::vector<std::pair<std::weak_ptr<CapsuleSlot>, Engine::EventToken>> subscriptions;
};

} // namespace Game::PlayerData
