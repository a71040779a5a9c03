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
    // The owner is bound by the island.
    Stage(int number, int spotsBefore, const Json* data);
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

    // The owning island; null once the island is gone (a stage of an older document).
    std::shared_ptr<PlayerData::Island> Island() const { return island_.lock(); }
    // Binds this stage to its island and its spots to this stage.
    void Bind(const std::shared_ptr<Stage>& self, const std::shared_ptr<PlayerData::Island>& owner);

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

private:
    std::weak_ptr<PlayerData::Island> island_;
};

} // namespace Game::PlayerData
