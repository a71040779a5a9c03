/*
 * Builds a player's tree of islands, stages and spots, flattens it into ordered lists and id
 * lookups, and keeps running counts over them. Construction loads the islands, then indexes,
 * counts and subscribes in that order, because the last two steps walk the lists that indexing
 * fills. Afterwards, events from spots and stages adjust the counts and are passed on through the
 * map's own events.
 */
#include "player/model/PlayerMap.h"

#include <algorithm>

namespace Game::PlayerData {

PlayerMap::PlayerMap(const Json* data)
{
    if (const Json* list = JsonReader::Array(data, "islands")) {
        islands.reserve(list->size());
        // Incremented before use, so the first island gets 1, not 0.
        int i = 0;
        for (const Json& element : *list) {
            auto island = std::make_shared<Island>(this, ++i, &element);
            // The shared pointer exists only once make_shared has returned, so handing it to the
            // island has to be a second step.
            island->Bind(island);
            islands.push_back(std::move(island));
        }
    }
    Index();
    ComputeCounters();
    SubscribeAll();
}

// Elements are shared and may outlive the map, so a handler left on one would call into a
// destroyed map.
PlayerMap::~PlayerMap()
{
    UnsubscribeAll();
}

void PlayerMap::Index()
{
    for (const IslandPtr& island : islands) {
        // emplace leaves an existing entry alone and reports false, which is how a repeat is
        // found. Each kind has its own lookup, so a stage may carry the same id as an island.
        if (!islandsById.emplace(island->Id, island).second)
            throw DataFormatException("Island id '" + island->Id + "' repeated");
    }
    // Stages are appended island by island: with 2 stages on the first island, the second island's
    // first stage lands at index 2.
    for (const IslandPtr& island : islands) {
        for (const StagePtr& stage : island->Stages) {
            if (!stagesById.emplace(stage->Id, stage).second)
                throw DataFormatException("Stage id '" + stage->Id + "' repeated");
            stages.push_back(stage);
        }
    }
    for (const StagePtr& stage : stages) {
        for (const SpotPtr& spot : stage->Spots) {
            if (!spotsById.emplace(spot->Id, spot).second)
                throw DataFormatException("Spot id '" + spot->Id + "' repeated");
            spots.push_back(spot);
        }
    }
}

void PlayerMap::ComputeCounters()
{
    islandsActivated = static_cast<int>(std::count_if(
        islands.begin(), islands.end(), [](const auto& i) { return i->State == IslandState::Activated; }));
    stagesCompleted = static_cast<int>(
        std::count_if(stages.begin(), stages.end(), [](const auto& s) { return s->State == StageState::Completed; }));
    spotsCompleted =
        static_cast<int>(std::count_if(spots.begin(), spots.end(), [](const auto& s) { return !s->IsEmpty(); }));
    ComputeSpotsEmpty();
    ComputeSpotsLocked();
}

// Counts open spots without a model. A locked spot without a model is in neither this count nor
// spotsCompleted.
void PlayerMap::ComputeSpotsEmpty()
{
    spotsEmpty = static_cast<int>(
        std::count_if(spots.begin(), spots.end(), [](const auto& s) { return !s->IsLocked() && s->IsEmpty(); }));
}

void PlayerMap::ComputeSpotsLocked()
{
    int activated = static_cast<int>(
        std::count_if(spots.begin(), spots.end(), [](const auto& s) { return s->State == SpotState::Activated; }));
    // Derived from the two other counts, so both must be current before this runs. With 3
    // completed, 5 empty and 6 activated spots the result is 3 + 5 - 6 = 2.
    spotsLocked = spotsCompleted + spotsEmpty - activated;
}

// Appends without clearing, so a second call without UnsubscribeAll between them would handle each
// event twice.
void PlayerMap::SubscribeAll()
{
    for (const SpotPtr& spot : spots) {
        subscriptions.emplace_back(spot->placedItem,
                                   [this](Spot*, const Spot::PlaceItemEventArgs& e) { OnItemPlaced(e); });
        subscriptions.emplace_back(spot->spotActivated,
                                   [this](Spot*, const Spot::ActivateSpotEventArgs&) { OnSpotActivated(); });
    }
    for (const StagePtr& stage : stages) {
        subscriptions.emplace_back(stage->stageActivated,
                                   [this](Stage*, const ActivateStageEventArgs& e) { OnStageActivated(e); });
        subscriptions.emplace_back(stage->stageCompleted,
                                   [this](Stage*, const CompleteStageEventArgs& e) { OnStageCompleted(e); });
    }
}

void PlayerMap::UnsubscribeAll()
{
    // The elements are still alive here (held by this map), so every token can be removed.
    subscriptions.clear();
}

void PlayerMap::OnItemPlaced(const Spot::PlaceItemEventArgs& e)
{
    // Only a model put on an empty spot moves a count; a replaced model does not.
    if (e.SpotWasEmpty && e.Spot != nullptr && !e.Spot->IsEmpty()) {
        // One count falls as the other rises, so their sum stays the same and spotsLocked needs no
        // recount: 5 empty and 3 completed become 4 and 4.
        --spotsEmpty;
        ++spotsCompleted;
    }
    Changed.Invoke();
}

void PlayerMap::OnSpotActivated()
{
    ComputeSpotsLocked();
    Changed.Invoke();
}

void PlayerMap::OnStageActivated(const ActivateStageEventArgs& e)
{
    // The empty count goes first because the locked count is calculated from it.
    ComputeSpotsEmpty();
    ComputeSpotsLocked();
    // The counts are already updated when listeners of either event read them.
    Changed.Invoke();
    stageActivated.Invoke(this, e);
}

void PlayerMap::OnStageCompleted(const CompleteStageEventArgs& e)
{
    // Adds one instead of recounting, so it relies on a single completion event per stage.
    ++stagesCompleted;
    Changed.Invoke();
    stageCompleted.Invoke(this, e);
}

PlayerMap::IslandPtr PlayerMap::GetIsland(int islandNumber) const
{
    for (const IslandPtr& island : islands) {
        if (island->Number == islandNumber)
            return island;
    }
    return nullptr;
}

PlayerMap::IslandPtr PlayerMap::GetIsland(const std::string& islandId) const
{
    auto it = islandsById.find(islandId);
    return it == islandsById.end() ? nullptr : it->second;
}

PlayerMap::StagePtr PlayerMap::GetStage(const std::string& stageId) const
{
    auto it = stagesById.find(stageId);
    return it == stagesById.end() ? nullptr : it->second;
}

// Stage numbers are not checked for repeats; the first match in list order wins, and null means no
// match.
PlayerMap::StagePtr PlayerMap::GetStage(int stageNumber) const
{
    for (const StagePtr& stage : stages) {
        if (stage->Number == stageNumber)
            return stage;
    }
    return nullptr;
}

PlayerMap::SpotPtr PlayerMap::GetSpot(const std::string& spotId) const
{
    auto it = spotsById.find(spotId);
    return it == spotsById.end() ? nullptr : it->second;
}

int PlayerMap::MaxIslandReached() const
{
    return static_cast<int>(
        std::count_if(islands.begin(), islands.end(), [](const auto& i) { return !i->IsLocked(); }));
}

// Moves the elements instead of copying them, leaving the other map empty. Both maps unsubscribe
// first, because their handlers capture the old owner. Passing the map itself must return early,
// or the later clearing would wipe its own data.
void PlayerMap::CopyDataFrom(PlayerMap& other)
{
    if (&other == this)
        return;
    other.UnsubscribeAll();
    UnsubscribeAll();
    islands = std::move(other.islands);
    stages = std::move(other.stages);
    spots = std::move(other.spots);
    islandsById = std::move(other.islandsById);
    stagesById = std::move(other.stagesById);
    spotsById = std::move(other.spotsById);
    // A moved-from container is valid but its content is unspecified, so the other map is emptied
    // explicitly.
    other.ClearAll();
    // The islands now belong to this map.
    for (const IslandPtr& island : islands)
        island->World = this;
    ComputeCounters();
    SubscribeAll();
}

void PlayerMap::ClearAll()
{
    UnsubscribeAll();
    islands.clear();
    stages.clear();
    spots.clear();
    islandsById.clear();
    stagesById.clear();
    spotsById.clear();
}

} // namespace Game::PlayerData
