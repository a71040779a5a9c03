/*
 * Declares the map camera component and the record it is positioned from. Islands are held in two
 * forms: by number, for direct lookup, and as pairs of height and island number, for turning a
 * camera height into an island. InitMapScroll takes the last challenge result, and the manual and
 * automatic scrolling declared here share one set of limits, inertia and flags. The saved camera
 * height is static, so it belongs to the class and not to one component.
 */
#pragma once
// The "Map" scene's camera: builds the islands stacked upward, scrolls by drag with glide, an elastic
// top and parallax, and plays the music of the island in view.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "foundation/scene/Draggable.h"
#include "game/contracts/IMapScroll.h"

namespace Engine {
class Transform;
class SceneObject;
} // namespace Engine
namespace Game::PlayerData {
class Island;
class Stage;
} // namespace Game::PlayerData

namespace Game::Map {

// Both are named here only through pointers and Ref, so a file that uses their members has to
// include their headers itself.
class IslandController;
class IMapMainScreen;

// What the camera is placed on, made anew for every build of the map.
struct LastPlayedDefinition
{
    // Shared ownership keeps this stage object alive even if the player's map lets go of it while
    // the record still names it.
    std::shared_ptr<PlayerData::Stage> LastPlayedStage;
    Engine::Ref<Engine::SceneObject> LastStageGo;
    Engine::Ref<Engine::SceneObject> LastPlayedStageGo;
    Engine::Ref<IslandController> LastIsland;
    Engine::Ref<IslandController> LastPlayedIsland;
    // IsTutorialIslandCompleted reads this: 0 and 1 give false, 2 and above give true.
    int MaxNumber = 0;
};

// Other modules reach the camera through IMapScroll; ModelPlacing casts that contract back to this
// class before it switches the spots.
class MapScroll : public Utils::Draggable, public IMapScroll
{
public:
    static constexpr float ELASTIC_FACTOR = 0.8f;
    static constexpr int ELASTIC_MAP_OFFSET = 10;

    std::string TypeName() const override { return "MapScroll"; }
    void Awake() override;
    void FixedUpdate() override;

    void InitMapScroll(std::shared_ptr<GameData::ChallengeResult> lastChallengeResult) override;
    void AnimateActivatedStages() override;
    void AnimateCompletedStages() override;
    void ScrollToStage(int islandNumber, int stageNumber, float duration) override;
    void ScrollToIsland(int islandNumber, float duration) override;
    void SwitchAllIslandSpotsState(bool state) override;
    void SetSpotsVisibility(bool visible);
    void UpdateIslandStagesViews();
    void SaveCameraPosition() override;
    void OnIslandActivate(std::shared_ptr<PlayerData::Island> island, IslandController* controller);
    void InitializeScrollParameters() override;
    void ScrollMap(float delta, bool elastic);

    bool IsMovingAutomatically() const { return isMovingAutomatically; }
    bool IsDragging() const { return isDragging; }
    bool IsOutOfBounds() const;
    bool IsTutorialIslandCompleted() const { return _playedDefinition.MaxNumber > 1; }
    // The end of the elastic stretch, above the plain limit: a scrollTopLimit of 50 gives 60. It
    // is computed on each call, so it follows a changed limit.
    float scrollElasticTopLimit() const { return scrollTopLimit + float(ELASTIC_MAP_OFFSET); }
    float ElasticFactor() const;
    float CameraHeight() const;
    IMapMainScreen* MainSC() const;

    // Read by tests and the task library.
    const std::map<int, Engine::Ref<IslandController>>& Islands() const { return islandsByNumber; }
    IslandController* GetIsland(int number) const;
    // Refers to the member itself, which changes with the next build; copy whatever has to outlast
    // that.
    const LastPlayedDefinition& PlayedDefinition() const { return _playedDefinition; }
    // The island number of each limit, ascending heights.
    const std::vector<std::pair<float, int>>& Limits() const { return limits; }
    int CurrentLimit() const { return currentLimit; }
    // The island in view (0 before the first check).
    int IslandInView() const;
    float Inertia() const { return inertia; }

    // Set in the scene.
    Engine::Ref<Engine::Transform> cam;
    Engine::Ref<Engine::Transform> paral1, paral2, paral3;
    float paral1Speed = 0.3f, paral2Speed = 0.4f, paral3Speed = 0.5f;

    float scrollTopLimit = 0;
    // Static, so the height outlives the component that saved it. It means something only while
    // hasSavedCameraPos is true, because 0 could be a real height.
    static float preGameCameraPosY;
    static bool hasSavedCameraPos;

private:
    void CreateIslands();
    IslandController* InstantiateIsland(const std::shared_ptr<PlayerData::Island>& island, int position,
                                        bool isLockedIsland);
    void MarkUnlockedStages();
    void PlaceCamera(bool useSaved);
    void UpdateTopLimit();
    float ViewHalfHeight() const;
    float PortraitHalfHeight() const;
    void HardCheck();
    void SoftCheck();
    void UpdateIslandMusic(int previous);
    void OutOfBoundsNotification();
    void AutoScrollTo(float worldHeight, float duration);
    void MoveLayers(float step);
    static int LastStageNumber(const PlayerData::Island& island);
    Engine::SceneObject* StageMarker(IslandController* controller, int stageNumber) const;

    LastPlayedDefinition _playedDefinition;
    float inertia = 0;
    float scrollFactor = 0;
    std::map<int, Engine::Ref<IslandController>> islandsByNumber;
    // The height comes first in the pair, so the default pair ordering sorts by height and uses
    // the island number only to break ties.
    std::vector<std::pair<float, int>> limits;
    // Minus one can't be an index into limits, which keeps the time before the first check apart
    // from a real position 0.
    int currentLimit = -1;
    bool firstMusicSinceSceneLoad = true;
    bool wasOutOfBounds = false;
    bool isMovingAutomatically = false;
    float timeTouchingAndNoDragging = 0;
    bool touchWasDrag = false;
};

} // namespace Game::Map
