/*
 * Builds a stage and its spots from JSON, links them to their owners, and moves the stage through
 * its states. The constructor leaves the spots without an owner; Bind must follow once a
 * shared_ptr holds the stage, or the spots find no stage. Activate and Complete set the state
 * before invoking their event, and neither checks the lock or the current state.
 */
#include "player/model/Stage.h"

#include "player/facades/TriggersFacade.h"
#include "player/model/WorldLocks.h"
#include "player/model/WorldReading.h"

namespace Game::PlayerData {

Stage::Stage(int number, int spotsBefore, const Json* data) : Number(number)
{
    Id = JsonReader::String(data, "id");
    DisplayName = JsonReader::String(data, "displayName");
    BlueprintId = JsonReader::String(data, "blueprintId");
    BlueprintVersion = JsonReader::Int(data, "blueprintVersion");
    const Json* state = JsonReader::Child(data, "state");
    State = WorldReading::ReadState(data, StageStateNames, "stage");
    ActivationCost = JsonReader::Int(state, "activationCost");
    RequiredLevel = JsonReader::Int(state, "requiredLevel");
    RequiredStagesIds = WorldReading::ReadRequiredStages(state);
    if (JsonReader::Has(data, "fixedRows"))
        startingY = JsonReader::Int(data, "fixedRows");
    if (const Json* spots = JsonReader::Array(data, "spots")) {
        Spots.reserve(spots->size());
        int k = 0;
        // With spotsBefore 4 and three entries the spots get the numbers 5, 6 and 7.
        for (const Json& spot : *spots)
            Spots.push_back(std::make_shared<Spot>(spotsBefore + ++k, &spot));
    }
}

void Stage::Bind(const std::shared_ptr<Stage>& self, const std::shared_ptr<PlayerData::Island>& owner)
{
    // Held as a weak_ptr, so a stage does not keep its island alive.
    island_ = owner;
    for (const auto& spot : Spots)
        spot->Bind(self);
}

bool Stage::IsLocked() const
{
    // Only Deactivated passes true here, so an Activated or Completed stage stays open even if a
    // requirement is unmet.
    return WorldLocks::IsLocked(State == StageState::Deactivated, RequiredLevel, RequiredStagesIds);
}

bool Stage::HasRequiredLevel() const
{
    return WorldLocks::HasRequiredLevel(RequiredLevel);
}

bool Stage::HasRequiredStages() const
{
    return WorldLocks::HasRequiredStages(RequiredStagesIds);
}

void Stage::Activate()
{
    State = StageState::Activated;
    stageActivated.Invoke(this, ActivateStageEventArgs(this));
    Facades::TriggersFacade().CheckTriggers();
}

void Stage::Complete()
{
    AnimateCompleted = true;
    State = StageState::Completed;
    stageCompleted.Invoke(this, CompleteStageEventArgs(this));
}

} // namespace Game::PlayerData
