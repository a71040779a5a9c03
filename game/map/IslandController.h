/*
 * Declares the component that stands for one player island on the map. Initialize has to come
 * first: the id, number and activation getters accept a missing island, but the building code and
 * the event handlers use it unchecked. After that the owner finds controllers and markers through
 * the getters and passes view updates and animations down to the stages and spots.
 */
#pragma once
// An island of the map: its stages and spots on the template's markers, its lock overlay and its activation.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/routines/Routine.h"

namespace Engine {
class Transform;
}
namespace Game::PlayerData {
class Island;
class Stage;
class Spot;
} // namespace Game::PlayerData
namespace Game::Api::Commands {
class Validation;
}

namespace Game::Map {

class StageController;
class SpotController;

class IslandController : public Engine::Behaviour
{
public:
    using ActivateCallback = std::function<void(std::shared_ptr<PlayerData::Island>, IslandController*)>;

    std::string TypeName() const override { return "IslandController"; }

    void Initialize(std::shared_ptr<PlayerData::Island> island, int position, ActivateCallback onActivate);
    void ChangeParallaxParent(Engine::Transform* parent1, Engine::Transform* parent2, Engine::Transform* parent3);
    // This lookup and the three after it return null when there is no match, so callers have to
    // test the result.
    Engine::Transform* GetStagePosition(const PlayerData::Stage& stage) const;
    Engine::Transform* GetSpotPosition(const PlayerData::Spot& spot) const;
    SpotController* GetSpotController(const PlayerData::Spot& spot) const;
    StageController* GetStageController(const std::string& stageId) const;
    void UpdateStagesView();
    void AnimateActivatedStages();
    void AnimateCompletedStages();
    void SwitchSpotsState(bool state);
    void SetSpotsVisibility(bool visible);
    void OnDestroy() override;

    const std::string& IslandId() const;
    int IslandNumber() const;
    bool IsActivated() const;
    int position() const { return position_; }
    const std::shared_ptr<PlayerData::Island>& island() const { return island_; }
    Engine::SceneObject* LockedOverlay() const { return lockedIslandGO.get(); }
    Engine::SceneObject* SpotsHolder();

    // Set in the template.
    int MapHeight = 0;
    // Entry n - 1 is the marker of stage n; spotsPositions follows the same rule for spots.
    std::vector<Engine::Ref<Engine::Transform>> stagesPositions;
    std::vector<Engine::Ref<Engine::Transform>> spotsPositions;
    Engine::Ref<Engine::SceneObject> hintContainer;
    Engine::Ref<Engine::SceneObject> spotsHolder;

private:
    void CreateActiveIsland();
    void CreatedLockedIsland();
    void OnActivateIsland(const std::shared_ptr<const Api::Commands::Validation>& validation);
    void OnXPChanged();
    void OnStageActivated(const std::shared_ptr<PlayerData::Stage>& stage);
    // Static with a Ref, so the suspended routine does not rely on the component still existing.
    static Engine::Routine RevealSpots(Engine::Ref<IslandController> self, std::shared_ptr<PlayerData::Stage> stage);

    std::shared_ptr<PlayerData::Island> island_;
    int position_ = 0;
    ActivateCallback onActivate;
    // Empty unless a locked overlay was made, and emptied again on activation.
    Engine::Ref<Engine::SceneObject> lockedIslandGO;
    std::vector<Engine::Ref<SpotController>> spotsControllers;
    std::map<std::string, Engine::Ref<StageController>> stageControllers;
    // Holds each stage together with its token, so the stage's event still exists when the token
    // is removed.
    std::vector<std::pair<std::shared_ptr<PlayerData::Stage>, Engine::EventToken>> stageTokens;
    Engine::EventToken xpToken = 0;
    // True exactly while xpToken is registered with the player's XP event.
    bool listeningXP = false;
};

} // namespace Game::Map
