/*
 * Runs one challenge attempt on top of the base voxel constructor. A per-frame step advances the
 * clock and asks the rules manager whether play may go on; a refusal is turned into a win, a loss,
 * a restart or plain continuation. The methods coordinate through the state in gameStateData,
 * together with isExploding, endDecided and the handle of a pending resume, so a new entry point
 * has to respect all four. A start needs both the gameplay screen and the game data, and is
 * remembered until the screen arrives. The outcome leaves through the callback given to
 * Initialize.
 */
#pragma once
// One construction challenge from its level to its result: states, counters, rules, the time alert,
// the bomb, winning, losing, extra time and leaving.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/routines/Routine.h"
#include "game/constructor/BaseVoxelConstructor.h"
#include "game/contracts/GameStateMainParameters.h"
#include "game/contracts/GameplayContracts.h"
#include "player/challenges/GameplayData.h"
#include "player/challenges/RulesManager.h"
#include "presentation/ui/UITypes.h"

namespace Game::GameData {
class BlueprintDefinition;
class ChallengeDefinition;
} // namespace Game::GameData
namespace Game::UI {
class GameplayScreen;
class LosePopup;
} // namespace Game::UI
namespace Corvane::UI {
class UIScreen;
}
namespace Game::Logic::Gameplay::Menu {
class VoxelColorsMenu;
}
namespace Game::Logic {
class IGameCameraController;
}

namespace Game::Logic::Gameplay::Constructor {

class ConstructorHelper;

// Owns the game data and the constructor helper outright and shares the blueprint, the challenge
// and the rules manager. The screen, the palette, the lose popup and the floor pieces are held
// through Ref, so they are read with get() and tested before use.
class GameVoxelConstructor : public BaseVoxelConstructor, public IGameVoxelConstructor
{
public:
    using FinishCallback = std::function<void(GameStateParameterPtr)>;
    using RulePtr = GameRules::RulesManager::RulePtr;

    // Seconds left at which the time alert starts, compared inclusively. A challenge whose whole
    // limit is 20 or less is in alert from its first playing frame that the rules let pass.
    static constexpr float TIME_ALERT_VALUE = 20.0f;
    static constexpr float EXPLOSION_TIMER = 2.2f;
    static constexpr int CREATION_BATCH = 101;

    GameVoxelConstructor();
    ~GameVoxelConstructor() override;
    std::string TypeName() const override { return "GameVoxelConstructor"; }

    // A blueprint too large for the platform ids is refused here: logged, the blueprint-failure
    // message shown, and the empty result handed over on the next frame.
    void Initialize(std::shared_ptr<GameData::BlueprintDefinition> bpDef,
                    std::shared_ptr<GameData::ChallengeDefinition> lvlDefinition, FinishCallback onFinishGame,
                    Engine::SceneObject* levelContainer) override;
    using BaseVoxelConstructor::Initialize;
    std::vector<std::string> GetPaletteOrder(const GameData::BlueprintDefinition& bpDef) override;
    void InitializeVoxelModel() override;

    bool ReadyToStartPlaying() const override { return readyToStartPlaying; }
    void ReadyToStartPlaying(bool value) override { readyToStartPlaying = value; }
    // Also false before the game data exists, so callers need no null check of their own.
    bool IsPlaying() const override { return gameStateData && gameStateData->State == GameplayState::Playing; }
    bool IsRefused() const { return refused; }

    void UpdateGame() override;
    Engine::Routine WaitAndShowHud(float delay);
    // The screen is the gameplay screen the state showed; a start without one waits until the screen is
    // handed over.
    void StartGame(Corvane::UI::UIScreen* screen) override;
    void StartWaitAndShowHud(float delay) override;
    void ResumeGame() override;
    void StopGame() override;
    void OnBombPressed() override;
    void OnBackToMain() override;
    void ShowNextPlatform();
    void ShowAllPlatforms();
    // A cheat: shows the slot's voxel in its current colour and counts it like a placement.
    void CreateVoxel(const glm::vec3& position);
    using BaseVoxelConstructor::CreateVoxel;
    void ShowHud();
    void PreChallengeStarting(UI::GameplayScreen* screen);
    // Lowers the flag again once the start is under way; the state itself is changed by StartGame,
    // not here.
    void StartingGame() { readyToStartPlaying = false; }
    void ExecuteOnSuccess(std::function<void()> action);

    void CreateFloorVoxels() override;
    void CreateInitialVoxels() override;
    VoxelController* CreateVoxelSceneObject(const glm::vec3& position) override;
    void SetupOuterVoxel(VoxelController& controller, const glm::vec3& position) override;
    void SetupInnerVoxel(VoxelController& controller, const glm::vec3& position) override;
    void UpdateNeighbourNodes(IVoxelController* controller) override;
    void InitVoxelsMatrix() override;
    void OnRemoveVoxel(IVoxelController* controller) override;
    void VoxelCreated(IVoxelController* controller) override;
    void ResetAll() override;

    bool IsVisibleInitialVoxel(const GameData::VoxelDefinition& definition) const;
    void InitialVoxelCreated(IVoxelController* controller);
    void SetInitialStock();
    void ApplyBombExplosionToVoxels(bool forceExplosion);
    void OnExplosionAndBackToMainMenu();

    // A borrowed pointer that is null until the game data has been created; the object stays owned
    // by the constructor, so callers must not delete it.
    GameplayData* GameStateData() override { return gameStateData.get(); }
    std::shared_ptr<GameRules::RulesManager> RulesManager() const override { return rulesManager; }
    std::shared_ptr<GameData::ChallengeDefinition> lvlDefinition() const override { return lvlDefinition_; }
    void SetGameplayScreen(Corvane::UI::UIScreen* screen) override;
    BaseVoxelConstructor* AsBaseVoxelConstructor() override { return this; }
    ConstructorHelper* GetConstructorHelper() const { return constructorHelper.get(); }
    const std::shared_ptr<GameData::BlueprintDefinition>& BluePrintDefinition() const { return blueprintDef; }
    const std::shared_ptr<GameData::ChallengeDefinition>& LevelDefinition() const { return lvlDefinition_; }
    UI::GameplayScreen* GameplayScreen() const { return gameplayScreen.get(); }
    void GameplayScreen(UI::GameplayScreen* screen);
    Menu::VoxelColorsMenu* ColorsMenu() const { return colorsMenu.get(); }
    // The palette used when the gameplay facade offers none (set before InitializeVoxelModel).
    void ColorsMenu(Menu::VoxelColorsMenu* menu);
    bool TimeAlertMode() const { return timeAlertMode; }
    bool AutoSwitched() const { return autoSwitched; }
    int OuterVoxelsCount() const { return outerVoxelsCount; }
    int StartingDefaultVoxels() const { return startingDefaultVoxels; }
    int UserPrevXp() const { return userPrevXp; }
    // Whether the attempt's end (win, loss or leaving) has been decided.
    bool EndDecided() const { return endDecided; }

    // The gameplay camera, looked up when the game is won; without one the win goes straight on.
    static std::function<IGameCameraController*()>& CameraLookup();

    // Filled from the gameplay facade when a game is lost. If it stays empty, the loss is handled
    // as if the player had declined extra time.
    Engine::Ref<UI::LosePopup> LosePopup;

    void OnDestroy() override;

private:
    void ChangeState(GameplayState state);
    void SetInputEnabled(bool enable);
    void ResetGameStateData();
    Engine::Routine CreateInitialVoxelsAsync();
    Engine::Routine WaitAndResume(float duration);
    // Keeps at most one resume waiting: a newer request stops the older one first.
    void StartResume(float duration);
    Engine::Routine WaitAndHideHud(float delay);
    Engine::Routine WaitSuccessAndExecute(std::function<void()> action);
    Engine::Routine MakeColorsInvisible();
    Engine::Routine FinalizeExplosionMode();
    Engine::Routine OnGameOverFinalizeExplosion();
    Engine::Routine ExitGame();
    Engine::Routine RefusedBlueprint();
    void ShowAlertMode();
    void HideAlertMode();
    void PlayMusic(const std::string& clip);
    void FinishGame();
    void GameWon();
    void OnGameWonAnimFinished();
    void OnGameWon();
    void GameLost(const RulePtr& rule);
    void OnGameLostPopupClosed(Corvane::UI::UIPopupResult result);
    void OnGameOver();
    void OnAddTime();
    void GameCanceled();
    // Both the won and the lost path end here, after the server wait; finishCalled lets only the
    // first result through.
    void CallFinish(std::shared_ptr<GameData::ChallengeResult> result);
    void RecountStandingVoxels();
    void SetPaletteAlpha(std::uint8_t alpha);
    FloorVoxelController* FloorAt(const glm::vec3& position) const;

    std::shared_ptr<GameData::BlueprintDefinition> blueprintDef;
    std::shared_ptr<GameData::ChallengeDefinition> lvlDefinition_;
    FinishCallback onFinishGameCallback;
    Engine::Ref<UI::GameplayScreen> gameplayScreen;
    Engine::Ref<Menu::VoxelColorsMenu> colorsMenu;
    std::shared_ptr<GameRules::RulesManager> rulesManager;
    // Null until the voxel model's game data is set up, which is why the public entry points for
    // starting, pausing, the bomb and leaving test it first.
    std::unique_ptr<GameplayData> gameStateData;
    std::unique_ptr<ConstructorHelper> constructorHelper;
    bool readyToStartPlaying = false;
    // Handed unchanged to the win popup and to the challenge result, so both work from the same
    // earlier value.
    int userPrevXp = 0;
    // Latch that makes the alert start once instead of on every frame below the threshold. Hiding
    // the alert clears it, which arms the alert again after extra time.
    bool timeAlertMode = false;
    // Latch for the automatic platform change: the platform stays complete for many frames, and
    // without it the task would be started on each of them.
    bool autoSwitched = false;
    int outerVoxelsCount = 0;
    int startingDefaultVoxels = 0;
    std::unique_ptr<std::vector<std::pair<std::string, int>>> _initialStockRemoval;
    bool alreadyInvisible = false;
    // Blocks resuming, the bomb and leaving once the outcome is fixed. It is not final for a loss:
    // granted extra time clears it again.
    bool endDecided = false;
    // Separate from endDecided because the decision comes well before the delivery, with popups
    // and the server wait in between.
    bool finishCalled = false;
    bool refused = false;
    // Set when StartGame lacks its screen or game data; SetGameplayScreen reads it to repeat the
    // start.
    bool startPending = false;
    // While this routine is unfinished the state still reads Starting, Paused or Finishing, so the
    // handle is the only sign that play is about to begin.
    Engine::RoutineHandle pendingResume;
    // Floor pieces by x and z of the slot above them.
    std::vector<Engine::Ref<FloorVoxelController>> floorIndex;
};

} // namespace Game::Logic::Gameplay::Constructor
