/*
 * Holds the capsule slots by slot id, relays their state changes to listeners and to the triggers,
 * and mirrors the unseen counter in the device preferences. Building from a document reads all
 * slots before touching stored data, then consults a stored set of ids so that a ready capsule is
 * not counted again by a later build. The time and cost functions are static and take a slot and a
 * moment, so one calculation serves both the current server time and a command's execution time.
 * Slot handlers capture this holder, so they have to be removed before it goes away or gives its
 * slots to another.
 */
#include "player/model/PlayerCapsules.h"

#include <algorithm>
#include <set>

#include "engine/prefs/PlayerPrefs.h"
#include "player/facades/TriggersFacade.h"

namespace Game::PlayerData {

using Api::Commands::RejectCause;
using Utils::TimeSpan;

namespace {

std::set<std::string> ReadCounted()
{
    std::set<std::string> ids;
    const std::string text = Engine::PlayerPrefs::GetString(PlayerCapsules::CountedKey, "");
    // The last argument turns exceptions off: text that is no JSON gives a discarded value, which
    // is not an array, and the set stays empty.
    Json list = Json::parse(text, nullptr, false);
    if (list.is_array()) {
        for (const Json& id : list) {
            if (id.is_string())
                ids.insert(id.get<std::string>());
        }
    }
    return ids;
}

void WriteCounted(const std::set<std::string>& ids)
{
    Engine::PlayerPrefs::SetString(PlayerCapsules::CountedKey, Json(ids).dump());
}

} // namespace

PlayerCapsules::PlayerCapsules(const Json* data)
{
    const Json* list = JsonReader::Array(data, "capsules");
    // Cut to one above the limit before narrowing to int, which is enough for the check below to
    // fail: 5000 entries become 1001, and the message reports that figure.
    const int n = list != nullptr ? static_cast<int>(std::min<std::size_t>(list->size(), SizeLimit + 1)) : 0;
    const int size = JsonReader::Int(data, "size");
    if (size > SizeLimit || n > SizeLimit)
        throw DataFormatException("Capsule holder size " + std::to_string(std::max(size, n)) + " out of range");
    // Every slot is read before anything is counted or stored, so a capsule that
    // cannot be read leaves the stored counters as they were.
    std::vector<SlotPtr> held;
    held.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        held.push_back(std::make_shared<CapsuleSlot>(i, &(*list)[static_cast<std::size_t>(i)]));

    // A stored counter cannot exceed the listed capsules: 5 stored with 3 listed gives 3. hasMap
    // is still false at this point; otherwise the setter would cap by the empty slot map and give
    // 0.
    UnseenCapsules(std::min(n, Engine::PlayerPrefs::GetInt(UnseenKey, 0)));
    hasMap = true;
    const std::set<std::string> counted = ReadCounted();
    std::set<std::string> stillCounted;
    for (int i = 0; i < n; ++i) {
        const SlotPtr& slot = held[static_cast<std::size_t>(i)];
        capsules[i] = slot;
        Subscribe(slot);
        if (slot->IsCapsuleReady()) {
            const std::string id = slot->Id().value_or(std::string());
            // A ready capsule counts once, not again on every later build.
            if (counted.count(id) == 0)
                UnseenCapsules(unseenCapsules + 1);
            stillCounted.insert(id);
        }
    }
    // The new set holds only capsules that are ready now, so ids of capsules that are gone drop
    // out and the stored list does not grow forever.
    if (stillCounted != counted)
        WriteCounted(stillCounted);

    // Slots beyond the listed ones are filled as empty: 2 listed with size 4 adds slots 2 and 3. A
    // size below the listed count adds none and removes none.
    for (int k = n; k < size; ++k) {
        auto slot = std::make_shared<CapsuleSlot>(k, CapsuleSlotStatus::EMPTY, CapsuleRarity::NONE, std::nullopt,
                                                  std::nullopt, std::nullopt);
        capsules[k] = slot;
        Subscribe(slot);
    }
}

PlayerCapsules::~PlayerCapsules()
{
    // Slots are shared and may outlive this holder; a handler left on one would call into a
    // destroyed object.
    UnsubscribeAll();
}

void PlayerCapsules::RememberCountedCapsule(const std::string& capsuleId)
{
    std::set<std::string> ids = ReadCounted();
    // insert tells whether the id was new, so a known id causes no write.
    if (ids.insert(capsuleId).second)
        WriteCounted(ids);
}

void PlayerCapsules::UnseenCapsules(int value)
{
    if (hasMap)
        value = std::min(value, static_cast<int>(capsules.size()));
    unseenCapsules = value;
    // Listeners run before the preference is written, so they should read the counter from this
    // object.
    UnseenCapsulesChanged.Invoke();
    Engine::PlayerPrefs::SetInt(UnseenKey, value);
}

std::optional<int> PlayerCapsules::GetEmptySlotId() const
{
    // The map is ordered by slot id, so the lowest empty slot is returned.
    for (const auto& [slotId, slot] : capsules) {
        if (slot->Status() == CapsuleSlotStatus::EMPTY)
            return slotId;
    }
    return std::nullopt;
}

void PlayerCapsules::AddCapsule(SlotPtr capsule)
{
    if (!capsule)
        return;
    capsules[capsule->SlotId()] = capsule;
    Subscribe(capsule);
}

PlayerCapsules::SlotPtr PlayerCapsules::FirstActiveCapsule() const
{
    for (const auto& [slotId, slot] : capsules) {
        if (slot->Status() == CapsuleSlotStatus::ACTIVE)
            return slot;
    }
    return nullptr;
}

bool PlayerCapsules::IsAny(CapsuleSlotStatus status) const
{
    return std::any_of(capsules.begin(), capsules.end(), [&](const auto& e) { return e.second->Status() == status; });
}

std::optional<RejectCause> PlayerCapsules::ValidateCapsuleAcceleration(const CapsuleSlot* capsule, int gems)
{
    return ValidateCapsuleAcceleration(capsule, gems, GetServerTime());
}

std::optional<RejectCause> PlayerCapsules::ValidateCapsuleAcceleration(const CapsuleSlot* capsule, int gems,
                                                                       const Utils::DateTime& at)
{
    if (capsule == nullptr)
        return RejectCause::NotAllowed;
    if (capsule->Status() != CapsuleSlotStatus::ACTIVE && capsule->Status() != CapsuleSlotStatus::INACTIVE)
        return RejectCause::InvalidCapsuleState;
    // The server reads the clock, not the stored status: a capsule whose time is up cannot be bought open.
    if (capsule->Status() == CapsuleSlotStatus::ACTIVE && !IsOpening(*capsule, at))
        return RejectCause::InvalidCapsuleState;
    // Exactly enough is accepted: a cost of 10 passes with 10 gems.
    if (CalculateCost(*capsule, at) > gems)
        return RejectCause::NotEnoughGems;
    return std::nullopt;
}

bool PlayerCapsules::IsOpening(const CapsuleSlot& capsule, const Utils::DateTime& at)
{
    return capsule.Status() == CapsuleSlotStatus::ACTIVE && CalculateLeftTime(capsule, at).Ticks() > 0;
}

TimeSpan PlayerCapsules::CalculateLeftTime(const CapsuleSlot& capsule)
{
    return CalculateLeftTime(capsule, GetServerTime());
}

TimeSpan PlayerCapsules::CalculateLeftTime(const CapsuleSlot& capsule, const Utils::DateTime& at)
{
    switch (capsule.Status()) {
    case CapsuleSlotStatus::INACTIVE:
        return capsule.AccelerationTime().value_or(TimeSpan());
    case CapsuleSlotStatus::ACTIVE: {
        // Without a start or a duration there is no end to compute. Zero time left also makes
        // IsOpening false, so acceleration is refused.
        if (!capsule.ActivationTime() || !capsule.AccelerationTime())
            return TimeSpan();
        // Started at tick 1000 with a duration of 500, the end is 1500: at 1200 there are 300
        // ticks left, from 1500 on zero.
        std::int64_t end = capsule.ActivationTime()->Ticks() + capsule.AccelerationTime()->Ticks();
        std::int64_t now = at.Ticks();
        return end > now ? TimeSpan(end - now) : TimeSpan();
    }
    default:
        return TimeSpan();
    }
}

int PlayerCapsules::CalculateCost(const CapsuleSlot& capsule)
{
    return CalculateCost(capsule, GetServerTime());
}

int PlayerCapsules::CalculateCost(const CapsuleSlot& capsule, const Utils::DateTime& at)
{
    const auto& cost = capsule.GetAccelerationCost();
    // A slot without a cost is priced at 0, so the gem check does not hold it back.
    if (!cost)
        return 0;
    return cost->Calculate(CalculateLeftTime(capsule, at));
}

Utils::DateTime PlayerCapsules::GetServerTime()
{
    return Utils::TimeHelper::ServerTime();
}

void PlayerCapsules::Subscribe(const SlotPtr& slot)
{
    Engine::EventToken token = slot->CapsuleStateChanged.Add([this](CapsuleSlot* s) { OnCapsuleStateChanged(s); });
    // Stored as a weak pointer, so that listening does not keep a slot alive.
    subscriptions.emplace_back(slot, token);
}

void PlayerCapsules::UnsubscribeAll()
{
    for (auto& [weak, token] : subscriptions) {
        // A slot that no longer exists took its event with it, so only living ones need the
        // removal.
        if (auto slot = weak.lock())
            slot->CapsuleStateChanged.Remove(token);
    }
    subscriptions.clear();
}

void PlayerCapsules::OnCapsuleStateChanged(CapsuleSlot* slot)
{
    CapsuleStateChanged.Invoke(slot);
    Facades::TriggersFacade().CheckTriggers();
}

void PlayerCapsules::CopyDataFrom(PlayerCapsules& other)
{
    // Done before the slots move, so the cap comes from the slots held until now: 3 unseen copied
    // into a holder with 2 slots gives 2.
    UnseenCapsules(other.unseenCapsules);
    // The slots change hands: the other holder stops listening to them.
    other.UnsubscribeAll();
    UnsubscribeAll();
    capsules = std::move(other.capsules);
    // A moved-from map is valid but its content is unspecified, so it is emptied explicitly.
    other.capsules.clear();
    hasMap = true;
    for (const auto& [slotId, slot] : capsules)
        Subscribe(slot);
}

void PlayerCapsules::ClearAll()
{
    UnseenCapsules(0);
    UnsubscribeAll();
    capsules.clear();
    // The cap applies from here on: until slots are added, a positive counter value is stored as
    // 0.
    hasMap = true;
}

} // namespace Game::PlayerData
