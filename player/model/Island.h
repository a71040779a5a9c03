#pragma once
// An island of the map with its stages.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "player/model/Stage.h"

namespace Game::PlayerData {

class PlayerMap;

enum class IslandState
{
    Deactivated = 0,
    Activated = 1,
};

inline constexpr const EnumNameTable<IslandState, 2>& IslandStateNames = ActivationStateNames<IslandState>;

class Island
{
public:
    using ActivateIslandEventArgs = Data::Player::World::Events::ActivateIslandEventArgs;

    // Throws DataFormatException for an unknown state name.
    Island(PlayerMap* world, int number, const Json* data);
    Island(const Island&) = delete;
    Island& operator=(const Island&) = delete;

    // Binds the stages (and their spots) to this island, once it is held by a shared pointer.
    void Bind(const std::shared_ptr<Island>& self);
    // Builds the stage at `position` (0-based) and advances the running spot count.
    std::shared_ptr<PlayerData::Stage> CreateStage(const Json* data, int position);

    bool IsLocked() const;
    bool IsActivated() const { return State == IslandState::Activated; }
    bool IsCompleted() const;
    bool HasRequiredLevel() const;
    bool HasRequiredStages() const;

    // State Activated, islandActivated, then the task triggers are checked.
    void Activate();

    PlayerMap* World;
    std::string Id;
    int Number;
    IslandState State = IslandState::Deactivated;
    int RequiredLevel = 0;
    std::vector<std::string> RequiredStagesIds;
    std::vector<std::shared_ptr<PlayerData::Stage>> Stages;

    Engine::Event<Island*, const ActivateIslandEventArgs&> islandActivated;

private:
    int spotCount = 0;
};

} // namespace Game::PlayerData
