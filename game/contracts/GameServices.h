#pragma once
// What the game's subtasks and lock conditions need of the game flow, the constructor, the screens and the
// services. The game's classes implement these and the game installs them at start-up; until then the
// calls find nothing and the subtasks end without effect.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace Corvane::UI {
class UIScreen;
}
namespace Engine {
class Sprite;
class SceneObject;
} // namespace Engine

namespace Game::Tasks {

// The game state machine's states (Loading 0, Main 1, GamePlay 2).
enum class GameState
{
    Loading = 0,
    Main = 1,
    GamePlay = 2,
};
const char* GameStateName(GameState state);

// The island map's scroller.
class IMapScroll
{
public:
    virtual ~IMapScroll() = default;
    virtual void ScrollToStage(int islandNumber, int stageNumber, float duration) = 0;
    virtual void AnimateCompletedStages() = 0;
    virtual void AnimateActivatedStages() = 0;
};

// The running voxel constructor.
class IGameVoxelConstructor
{
public:
    virtual ~IGameVoxelConstructor() = default;
    virtual void ResumeGame() = 0;
    virtual void StopGame() = 0;
    virtual void ShowNextPlatform() = 0;
    // The constructor's cheat helper: reveal the whole model; extra time through an open lose popup.
    virtual void CompleteModel() {}
    virtual void AddTime() {}
};

// The map state logic.
class IGameStateMain
{
public:
    virtual ~IGameStateMain() = default;
    virtual IMapScroll* MapScroll() = 0;
    virtual bool PostChallengeActionsStarted() const = 0;
    virtual bool PostChallengeActionsFinished() const = 0;
    virtual void PlayTutorialLevel(const std::string& tutorialId, const std::string& bluePrintId,
                                   const std::string& version) = 0;
};

// The gameplay state logic.
class IGameStateGamePlay
{
public:
    virtual ~IGameStateGamePlay() = default;
    virtual IGameVoxelConstructor* Constructor() = 0;
};

// The game state machine.
class IGameLogic
{
public:
    virtual ~IGameLogic() = default;
    virtual GameState State() const = 0;
    // The current state logic when it is of that kind, else null.
    virtual IGameStateMain* GetGameStateMain() = 0;
    virtual IGameStateGamePlay* GetGameStateGamePlay() = 0;
};

// The developer flags of the cheat tool.
class ICheatTool
{
public:
    virtual ~ICheatTool() = default;
    virtual bool AutoTutorial() const = 0;
    virtual bool PlayRandoms() const = 0;
    virtual bool PlayStages() const = 0;
    virtual void SetPlayStages(bool value) = 0;
    virtual void SetAutoTutorial(bool) {}
};

// The notification that opened the app.
class INotificationsManager
{
public:
    virtual ~INotificationsManager() = default;
    // Registered and not destroyed.
    virtual bool IsReady() const = 0;
    virtual const std::string& DeepLink() const = 0;
    virtual void SetDeepLink(std::string link) = 0;
};

// The main screen, as the subtasks drive it; the game's main screen (a UIScreen) implements it.
class IMainScreen
{
public:
    virtual ~IMainScreen() = default;
    virtual void CloseSubScreens() = 0;
    virtual void SetSlideViewEnabled(bool enable) = 0;
    virtual void PauseNotifications() = 0;
    virtual void RefreshMapInventoryNotification() = 0;
    virtual void RefreshMapChestNotification() = 0;
    virtual void OpenChestsSubScreen() = 0;
    virtual void ShowGlitchAndContinue(float duration) = 0;
    // Raised with the panel's name when a panel of the main screen has opened.
    Engine::Event<const std::string&> OnShowSubScreen;
};
// The screen as the main screen, or null.
IMainScreen* AsMainScreen(Corvane::UI::UIScreen* screen);

// The drag threshold component of the scene object "EventSystem".
class IPixelDragThreshold
{
public:
    virtual ~IPixelDragThreshold() = default;
    virtual void SetPrevPixelDragThreshold() = 0;
    virtual void ResetPixelDragThreshold() = 0;
};

// The reward item view of the reward popups.
class IRewardItemView
{
public:
    virtual ~IRewardItemView() = default;
    virtual void ShowChest(const std::shared_ptr<Engine::Sprite>& sprite) = 0;
    virtual void ShowModel(const std::string& blueprintId, int version) = 0;
};

// Where the game installs its objects. Each may be null.
struct GameServices
{
    static std::shared_ptr<IGameLogic> gameLogic;
    static std::shared_ptr<ICheatTool> cheatTool;
    static std::shared_ptr<INotificationsManager> notifications;
    // Shows the in-game rating question for a prompt id (show mode WaitForPreviousToClose).
    static std::function<void(const std::string& promptId)> showInternalRatePopup;
    // A sprite by name from the atlas at a resource path.
    static std::function<std::shared_ptr<Engine::Sprite>(const std::string& atlasPath, const std::string& name)>
        getAtlasSprite;
    // Forgets every installed object (tests, restarts of the process's wiring).
    static void Clear();
};

} // namespace Game::Tasks
