#pragma once
// A story challenge of an island, with its spots.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "player/model/Spot.h"

namespace Game::PlayerData {

class Island;

enum class StageState
{
    Deactivated = 0,
    Activated = 1,
    Completed = 2,
};

inline constexpr EnumNameTable<StageState, 3> StageStateNames{{
    {"Deactivated", StageState::Deactivated},
    {"Activated", StageState::Activated},
    {"Completed", StageState::Completed},
}};

class Stage
{
public:
    using ActivateStageEventArgs = Data::Player::World::Events::ActivateStageEventArgs;
    using CompleteStageEventArgs = Data::Player::World::Events::CompleteStageEventArgs;

    // Spots are numbered on from `spotsBefore`. Throws DataFormatException for an unknown state name.
    Stage(PlayerData::Island* owner, int number, int spotsBefore, const Json* data);
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;
    virtual ~Stage() = default;

    virtual bool IsLocked() const;
    bool HasRequiredLevel() const;
    bool HasRequiredStages() const;

    // State Activated, stageActivated, then the task triggers are checked.
    void Activate();
    // AnimateCompleted, state Completed, then stageCompleted.
    void Complete();

    PlayerData::Island* Island;
    std::string Id;
    int Number;
    std::vector<std::shared_ptr<Spot>> Spots;
    StageState State = StageState::Deactivated;
    std::string DisplayName;
    std::string BlueprintId;
    int BlueprintVersion = 0;
    int ActivationCost = 0;
    int RequiredLevel = 0;
    std::vector<std::string> RequiredStagesIds;
    int startingY = 0;
    bool AnimateActivatedDone = false;
    bool AnimateActivated = false;
    bool AnimateCompleted = false;

    Engine::Event<Stage*, const ActivateStageEventArgs&> stageActivated;
    Engine::Event<Stage*, const CompleteStageEventArgs&> stageCompleted;
};

} // namespace Game::PlayerData
