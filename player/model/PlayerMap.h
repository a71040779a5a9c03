#pragma once
// The player's world: islands, stages and spots in document order.
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "player/model/Island.h"

namespace Game::PlayerData {

class PlayerMap
{
public:
    using ActivateStageEventArgs = Data::Player::World::Events::ActivateStageEventArgs;
    using CompleteStageEventArgs = Data::Player::World::Events::CompleteStageEventArgs;
    using IslandPtr = std::shared_ptr<Island>;
    using StagePtr = std::shared_ptr<Stage>;
    using SpotPtr = std::shared_ptr<Spot>;

    PlayerMap() = default;
    // Reads the "world" section. Throws DataFormatException for an unknown state
    // name or an id repeated among the islands, the stages or the spots.
    explicit PlayerMap(const Json* data);
    PlayerMap(const PlayerMap&) = delete;
    PlayerMap& operator=(const PlayerMap&) = delete;
    ~PlayerMap();

    const std::vector<IslandPtr>& Islands() const { return islands; }
    const std::vector<StagePtr>& Stages() const { return stages; }
    const std::vector<SpotPtr>& Spots() const { return spots; }
    IslandPtr GetIsland(int islandNumber) const;
    IslandPtr GetIsland(const std::string& islandId) const;
    StagePtr GetStage(const std::string& stageId) const;
    StagePtr GetStage(int stageNumber) const;
    SpotPtr GetSpot(const std::string& spotId) const;

    int IslandsActivated() const { return islandsActivated; }
    int StagesCompleted() const { return stagesCompleted; }
    int SpotsCompleted() const { return spotsCompleted; }
    int SpotsEmpty() const { return spotsEmpty; }
    int SpotsLocked() const { return spotsLocked; }
    // Islands that are not locked.
    int MaxIslandReached() const;

    // Takes over the other's islands, stages and spots and recounts.
    void CopyDataFrom(PlayerMap& other);
    // Stops listening to the elements and forgets them.
    void ClearAll();

    Engine::Event<PlayerMap*, const ActivateStageEventArgs&> stageActivated;
    Engine::Event<PlayerMap*, const CompleteStageEventArgs&> stageCompleted;
    Engine::Event<> Changed;

private:
    void Index();
    void ComputeCounters();
    void ComputeSpotsEmpty();
    void ComputeSpotsLocked();
    void SubscribeAll();
    void UnsubscribeAll();
    void OnItemPlaced(const Spot::PlaceItemEventArgs& e);
    void OnSpotActivated();
    void OnStageActivated(const ActivateStageEventArgs& e);
    void OnStageCompleted(const CompleteStageEventArgs& e);

    std::vector<IslandPtr> islands;
    std::vector<StagePtr> stages;
    std::vector<SpotPtr> spots;
    std::unordered_map<std::string, IslandPtr> islandsById;
    std::unordered_map<std::string, StagePtr> stagesById;
    std::unordered_map<std::string, SpotPtr> spotsById;
    int islandsActivated = 0;
    int stagesCompleted = 0;
    int spotsCompleted = 0;
    int spotsEmpty = 0;
    int spotsLocked = 0;
    std::vector<Engine::Subscription> subscriptions;
};

} // namespace Game::PlayerData
