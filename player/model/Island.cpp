/*
 * Builds an island and its stages from JSON, answers lock and completion questions, and announces
 * activation. Construction only creates the stages; Bind must follow once a shared_ptr owns the
 * island, because the constructor has none to hand on.
 */
#include "player/model/Island.h"

#include <algorithm>

#include "player/facades/TriggersFacade.h"
#include "player/model/WorldLocks.h"
#include "player/model/WorldReading.h"

namespace Game::PlayerData {

Island::Island(PlayerMap* world, int number, const Json* data) : World(world), Number(number)
{
    Id = JsonReader::String(data, "id");
    const Json* state = JsonReader::Child(data, "state");
    State = WorldReading::ReadState(data, IslandStateNames, "island");
    RequiredLevel = JsonReader::Int(state, "requiredLevel");
    RequiredStagesIds = WorldReading::ReadRequiredStages(state);
    if (const Json* stages = JsonReader::Array(data, "stages")) {
        Stages.reserve(stages->size());
        int j = 0;
        for (const Json& stage : *stages)
            Stages.push_back(CreateStage(&stage, j++));
    }
}

// Must run in stage order, as spotCount carries over: after a stage with 3 spots, the next one
// receives a count 3 higher. Stage numbers start at 1.
std::shared_ptr<Stage> Island::CreateStage(const Json* data, int position)
{
    auto stage = std::make_shared<PlayerData::Stage>(position + 1, spotCount, data);
    spotCount += static_cast<int>(stage->Spots.size());
    return stage;
}

void Island::Bind(const std::shared_ptr<Island>& self)
{
    for (const auto& stage : Stages)
        stage->Bind(stage, self);
}

bool Island::IsLocked() const
{
    return WorldLocks::IsLocked(State == IslandState::Deactivated, RequiredLevel, RequiredStagesIds);
}

bool Island::IsCompleted() const
{
    // An island without stages counts as completed.
    return std::all_of(Stages.begin(), Stages.end(),
                       [](const auto& stage) { return stage->State == StageState::Completed; });
}

bool Island::HasRequiredLevel() const
{
    return WorldLocks::HasRequiredLevel(RequiredLevel);
}

bool Island::HasRequiredStages() const
{
    return WorldLocks::HasRequiredStages(RequiredStagesIds);
}

// Does not check IsLocked itself. The state changes first, so that handlers and the trigger check
// already see an active island.
void Island::Activate()
{
    State = IslandState::Activated;
    islandActivated.Invoke(this, ActivateIslandEventArgs(this));
    Facades::TriggersFacade().CheckTriggers();
}

} // namespace Game::PlayerData
