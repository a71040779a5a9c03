#pragma once
// The hub between challenges: the shop and map tabs, the dock, the panels and the back key.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/contracts/GameServices.h"
#include "game/contracts/MapContracts.h"
#include "game/contracts/ScreenContracts.h"
#include "presentation/ui/UIScreen.h"

namespace Engine {
class SceneObject;
} // namespace Engine
namespace Engine::UI {
class Button;
class RichText;
} // namespace Engine::UI

namespace Game::UI {

class HorizontalSlideViewScrollRect;
class MainSubScreen;
class PlayRandomAnimFromTimeToTime;
class ShopSubScreen;

// Numeric badge: hidden at 0 or less; a paused badge ignores one non-forced value.
class NotificationsCounter : public Engine::Behaviour
{
public:
    std::string TypeName() const override { return "NotificationsCounter"; }
    Engine::Ref<Engine::UI::RichText> text;
    void Awake() override;
    void SetValue(int value, bool force);
    void PauseValue(int value);
    bool Paused() const { return paused; }

private:
    bool paused = false;
};

// What the main screen asks of the Main state, exchangeable for tests.
struct MainScreenHooks
{
    std::function<void()> playRandomLevel;
    std::function<void(const std::string&)> playCustomLevel;
    std::function<void()> editionCanceled;
    std::function<bool()> randomChallengeAvailable;
    std::function<bool()> autoComplete;
    std::function<void()> quit;
    static MainScreenHooks& Current();
    static void Reset();
};

class MainScreen : public Corvane::UI::UIScreen,
                   public Logic::IMainScreen,
                   public Tasks::IMainScreen,
                   public Map::IMapMainScreen
{
public:
    static constexpr const char* SCREEN_NAME = "MainScreen";
    static constexpr float GLITCH_MIN_TIME = 2.0f;
    enum class Tabs
    {
        SHOP = 0,
        MAIN = 1,
    };
    enum class MainScreenMode
    {
        IDLE = 0,
        EDITING = 1,
    };

    std::string TypeName() const override { return "MainScreen"; }

    Engine::Ref<Engine::SceneObject> loaderBlocker, dock;
    Engine::Ref<Engine::UI::Button> randomGamePlayButton, inventoryButton, chestsButton, menuButton, shopButton,
        cancelEditionButton;
    // The heads-up display's buttons that open the shop tab.
    Engine::Ref<Engine::UI::Button> addCoinsButton, addGemsButton;
    Engine::Ref<NotificationsCounter> chestsNotis, inventoryNotis;
    // The figure beside the random button: plays now and then, and at once when the button is pressed.
    Engine::Ref<PlayRandomAnimFromTimeToTime> hypercubeAnimator;
    Engine::Ref<MainSubScreen> chests, inventory;
    // The two tabs as pages of a slide view: SHOP left, MAIN right.
    Engine::Ref<HorizontalSlideViewScrollRect> slideScrollRect;
    static constexpr const char* SHOP_TAB = "Templates/Screens/Main/MainScreenTabShop";
    // The SHOP tab, made when the screen is built.
    Engine::Ref<ShopSubScreen> shop;
    // Where reward icons fly (above the panels and the heads-up display), and the coin counter's icon they
    // fly to; registered for the task data under "RewardsFxHolder" and "CapsulesCoinsIcon" while open.
    Engine::Ref<Engine::SceneObject> rewardsFxHolder, capsulesCoinsIcon;
    static constexpr const char* REWARDS_FX_HOLDER = "RewardsFxHolder";
    static constexpr const char* COINS_ICON = "CapsulesCoinsIcon";

    void OnAwake() override;
    void OnInit(const Corvane::UI::UIBaseParametersPtr& parameters) override;
    void OnClose() override;
    void OnAndroidBackKey() override;
    void OnButtonPress(const std::string& name) override;
    void Update() override;

    MainScreenMode Mode() const { return mode; }
    void Mode(MainScreenMode value);
    bool IsCurrentModeEditing() const override { return mode == MainScreenMode::EDITING; }
    bool IsMapActive() const override;
    void IsMapScrolling(bool scrolling) override { mapScrolling = scrolling; }
    void SetEditingMode(bool editing) override { Mode(editing ? MainScreenMode::EDITING : MainScreenMode::IDLE); }
    void OpenInventoryPanel() override { onInventoryButtonClick(); }
    // The tab the slide view shows now (it changes half way through a slide).
    Tabs CurrentTab() const;
    bool TabDragEnabled() const { return dragEnabled; }
    bool InventoryOrChestScreensOpen() const;

    void GoToMainScreen() { SlideTo(Tabs::MAIN); }
    void onInventoryButtonClick();
    void OpenChestsSubScreen() override;
    void onShopButtonClick();
    void onAddCoinsClick() { onShopButtonClick(); }
    void onAddGemsClick() { onShopButtonClick(); }
    void onMenuButtonClick();
    void onCancelEditionButtonClick();
    void onRandomChallengeButtonClick();
    void onCustomChallengeButtonClick(const std::string& modelId);
    void CloseSubScreens() override;
    void AnimXP(int from, int to) override;
    void RefreshMapInventoryNotification() override;
    void RefreshMapChestNotification() override;
    void PauseNotifications() override;
    void ShowGlitchAndContinue(float duration) override;
    void SetSlideViewEnabled(bool enable) override { forceScrollEnabled = enable; }
    bool RandomChallengeAvailable() const;
    // A challenge start that failed after the transition began: glitch off, blocker down, input back.
    void OnChallengeStartFailed();
    void UpdateRandomButtonState();

private:
    void SlideTo(Tabs next);
    void ChangingSubScreen(int nextScreenIdx);
    void RegisterRewardObjects(bool add);
    void CreateShopTab();
    // Lays the pages out one screen wide; false while the screen has no size yet.
    bool PlaceTabs();
    float TabWidth() const;
    void KeepTabsPlaced();
    void DoTransitionAndPlay(std::function<void()> play);
    static void SetInputEnabled(bool enable);
    bool PanelOpen(const MainSubScreen* panel) const;
    // Runs after a delay on the screen's own clock; dropped with the screen or on close.
    void RunAfter(float seconds, std::function<void()> run);

    struct DelayedRun
    {
        float left;
        std::function<void()> run;
    };
    std::vector<DelayedRun> delayedRuns;
    MainScreenMode mode = MainScreenMode::IDLE;
    Engine::EventToken changingToken = 0;
    float placedWidth = 0.0f;
    bool mapScrolling = false;
    bool forceScrollEnabled = true;
    bool dragEnabled = true;
    bool firstFrame = true;
    // Started challenge transitions; a newer run or a close drops the older ones.
    int transitionRun = 0;
    Engine::Subscription randomReceived, unseenCapsules, unseenInventory;
};

} // namespace Game::UI
