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
#include "game/screens/main/MapScreen.h"
#include "presentation/ui/UIScreen.h"

namespace Engine {
class SceneObject;
} // namespace Engine
namespace Engine::UI {
class Button;
} // namespace Engine::UI

namespace Game::UI {

class HorizontalSlideViewScrollRect;
class ShopSubScreen;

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

    Engine::Ref<Engine::SceneObject> loaderBlocker;
    // The heads-up display's buttons that open the shop tab.
    Engine::Ref<Engine::UI::Button> addCoinsButton, addGemsButton;
    // The two tabs as pages of a slide view: SHOP left, MAIN right.
    Engine::Ref<HorizontalSlideViewScrollRect> slideScrollRect;
    static constexpr const char* SHOP_TAB = "Templates/Screens/Main/MainScreenTabShop";
    static constexpr const char* MAP_TAB = "Templates/Screens/Main/MainsScreenTabMap";
    // The SHOP and MAIN tabs, made when the screen is built.
    Engine::Ref<ShopSubScreen> shop;
    Engine::Ref<MapScreen> map;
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
    void CreateTabs();
    // Lays the pages out one screen wide; false while the screen has no size yet.
    bool PlaceTabs();
    float TabWidth() const;
    void KeepTabsPlaced();
    void DoTransitionAndPlay(std::function<void()> play);
    static void SetInputEnabled(bool enable);
    static bool PanelOpen(const MainSubScreen* panel);
    MainSubScreen* Panel(bool capsules) const;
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
    // Started challenge transitions; a newer run or a close drops the older ones.
    int transitionRun = 0;
    Engine::Subscription randomReceived, unseenCapsules, unseenInventory;
};

} // namespace Game::UI
