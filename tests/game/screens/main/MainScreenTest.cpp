/*
 * Exercises the main screen as a whole: its tabs, sliding panels, editing mode, back key, badges,
 * challenge buttons and navigation events. The fixture shows the screen from its template and
 * replaces the outgoing hooks and the analytics with recorders, so a test presses something, lets
 * time pass and reads what was recorded and what is visible. Much of it concerns overlapping
 * actions, such as a button pressed while a panel is closing or a screen destroyed with work
 * pending. Waits are chosen against the length of the slides and of the delay before a challenge,
 * so changing those lengths affects these tests.
 */
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "game/flow/states/GameStateMain.h"
#include "game/screens/ScreenMetrics.h"
#include "game/screens/main/ChestItem.h"
#include "game/screens/main/MainScreen.h"
#include "game/screens/main/MainSubScreen.h"
#include "game/screens/main/ShopSubScreen.h"
#include "game/screens/popups/ConfirmationPopup.h"
#include "game/screens/widgets/HorizontalSlideViewScrollRect.h"
#include "game/screens/widgets/SlideViewScrollRect.h"
#include "presentation/ui/UIManager.h"
#include "presentation/ui/UIPopup.h"
#include "server/commands/ClientServices.h"
#include "tests/game/support/UIScene.h"
#include "tests/support/HeadlessTest.h"

namespace {

using Corvane::UI::UIManager;
using Game::UI::MainScreen;
using Game::UI::MainScreenHooks;
using Game::UI::MainSubScreen;
using Game::UI::NotificationsCounter;
using Mode = MainScreen::MainScreenMode;
using Tabs = MainScreen::Tabs;

// Owns the recorders and the switches that the hooks read. The hooks capture this fixture, so
// TearDown has to reset them.
class MainScreenTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        // A fixed language keeps the screen's texts from depending on the machine that runs the
        // tests.
        Engine::Application::SetSystemLanguage("English");
        Game::Testing::MakeUIScene();
        // Registered up front because the back key and one of the random challenge checks open
        // this popup.
        Game::UI::ConfirmationPopup::RegisterTemplate();
        auto& hooks = MainScreenHooks::Current();
        hooks.playRandomLevel = [this] { played.push_back("random"); };
        hooks.playCustomLevel = [this](const std::string& id) { played.push_back("custom:" + id); };
        hooks.editionCanceled = [this] { ++cancelled; };
        // The two switches are read through the fixture at each call, so a test can change the
        // answer while the screen is open.
        hooks.randomChallengeAvailable = [this] { return randomHeld; };
        hooks.autoComplete = [this] { return autoComplete; };
        hooks.quit = [this] { ++quits; };
        // Installed before the screen is shown, because the first map view event is sent while the
        // screen is being built.
        Game::Api::Commands::ClientServices::SetAnalytics(
            [this](const std::string& name, const Game::Metrics::PropertyBag*) { events.push_back(name); });
        screen = dynamic_cast<MainScreen*>(UIManager::Instance()->ShowScreen("MainScreen"));
        ASSERT_NE(screen, nullptr) << Engine::Testing::Dump(log());
        Step(2);
    }
    void TearDown() override
    {
        MainScreenHooks::Reset();
        Game::Api::Commands::ClientServices::SetAnalytics(nullptr);
        // Clears the injected keys, so a test that stopped with the back key held does not pass it
        // on to the next one.
        Engine::Input::Reset();
        HeadlessTest::TearDown();
    }
    // One full press: down for a frame, then up for a frame. Without the release a second call
    // would not be a new press.
    void Back()
    {
        Engine::Input::InjectKey(Engine::KeyCode::Escape, true);
        Step();
        Engine::Input::InjectKey(Engine::KeyCode::Escape, false);
        Step();
    }
    Engine::SceneObject* Find(const std::string& path) const { return screen->gameObject().FindChild(path); }
    // Takes the parents into account, so a part inside a closed panel counts as hidden. A path
    // that does not exist gives false as well.
    bool Shown(const std::string& path) const
    {
        auto* o = Find(path);
        return o && o->activeInHierarchy();
    }
    // Invokes the button's handler directly, past any raycast or blocker, so the button need not
    // be reachable by a pointer.
    void Click(const std::string& path) { Find(path)->GetComponent<Engine::UI::Button>()->onClick.Invoke(); }
    Corvane::UI::UIPopup* TopPopup() const
    {
        auto open = UIManager::Instance()->ActivePopups();
        // Null means that no popup is open, and several tests check for just that.
        return open.empty() ? nullptr : open.back();
    }

    int Sent(const std::string& name) const { return static_cast<int>(std::count(events.begin(), events.end(), name)); }

    MainScreen* screen = nullptr;
    std::vector<std::string> events;
    std::vector<std::string> played;
    int cancelled = 0, quits = 0;
    // By default a challenge is available and the shortcut is off, so a press takes the normal,
    // delayed route.
    bool randomHeld = true, autoComplete = false;
};

TEST_F(MainScreenTest, StartsIdleOnTheMapTabAndEditingSwapsTheDockForTheCancelButton)
{
    EXPECT_EQ(screen->Mode(), Mode::IDLE);
    EXPECT_EQ(screen->CurrentTab(), Tabs::MAIN);
    EXPECT_TRUE(Shown("Tabs/Content/Map/Dock"));
    EXPECT_FALSE(Shown("Tabs/Content/Map/ButtonCancelEdition"));
    EXPECT_FALSE(Shown("LoaderBlocker"));
    EXPECT_FALSE(Shown("Tabs/Content/Map/Inventory"));
    EXPECT_TRUE(screen->IsMapActive());

    screen->Mode(Mode::EDITING);
    EXPECT_TRUE(screen->IsCurrentModeEditing());
    EXPECT_FALSE(Shown("Tabs/Content/Map/Dock"));
    EXPECT_TRUE(Shown("Tabs/Content/Map/ButtonCancelEdition"));
    Click("Tabs/Content/Map/ButtonCancelEdition");
    EXPECT_EQ(cancelled, 1);
    // The cancel button calls the hook and returns the screen to idle by itself; the test does not
    // set the mode back.
    EXPECT_EQ(screen->Mode(), Mode::IDLE);
    EXPECT_TRUE(Shown("Tabs/Content/Map/Dock"));
}

TEST_F(MainScreenTest, TabsCannotBeDraggedWhileEditingWithAPanelOpenWhileTheMapScrollsOrWhenSwitchedOff)
{
    Step();
    EXPECT_TRUE(screen->TabDragEnabled());
    // Pairs of an action that must block dragging and the one that lifts the block. Each pair
    // starts from the unblocked state the previous one restored, so a block that stays on shows up
    // in its own row.
    const std::vector<std::pair<std::function<void()>, std::function<void()>>> blocks = {
        {[&] { screen->Mode(Mode::EDITING); }, [&] { screen->Mode(Mode::IDLE); }},
        {[&] { screen->onInventoryButtonClick(); }, [&] { screen->CloseSubScreens(); }},
        {[&] { screen->IsMapScrolling(true); }, [&] { screen->IsMapScrolling(false); }},
        {[&] { screen->SetSlideViewEnabled(false); }, [&] { screen->SetSlideViewEnabled(true); }},
    };
    for (size_t i = 0; i < blocks.size(); ++i) {
        blocks[i].first();
        Step();
        EXPECT_FALSE(screen->TabDragEnabled()) << i;
        blocks[i].second();
        // Closing a panel takes time, so this wait covers the slowest of the four releases.
        StepSeconds(0.7f);
        EXPECT_TRUE(screen->TabDragEnabled()) << i;
    }
}

TEST_F(MainScreenTest, BackKeyCancelsEditingFirstThenClosesAPanelThenAsksToQuitOnTheMapTab)
{
    // The panel is opened first and editing is switched on over it, so both could answer the first
    // back press.
    screen->onInventoryButtonClick();
    StepSeconds(0.6f);
    screen->Mode(Mode::EDITING);
    Back();
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(screen->Mode(), Mode::IDLE);
    EXPECT_TRUE(screen->map->inventory->IsActive()) << "editing is cancelled before any panel closes";

    Back();
    StepSeconds(0.6f);
    EXPECT_FALSE(screen->map->inventory->IsActive());
    // The press that closed the panel must not also bring up the question.
    EXPECT_EQ(TopPopup(), nullptr);

    Back();
    StepSeconds(0.5f);
    auto* ask = TopPopup();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->TypeName(), "ConfirmationPopup");
    // Asking is not quitting: the hook runs after the OK button has been pressed.
    EXPECT_EQ(quits, 0);
    ask->okButton->onClick.Invoke();
    StepSeconds(0.5f);
    EXPECT_EQ(quits, 1);
}

TEST_F(MainScreenTest, BackKeyOnTheShopTabReturnsToTheMapWithoutAsking)
{
    screen->onShopButtonClick();
    StepSeconds(0.5f);
    EXPECT_EQ(screen->CurrentTab(), Tabs::SHOP);
    EXPECT_FALSE(screen->IsMapActive());
    Back();
    StepSeconds(0.5f);
    EXPECT_EQ(screen->CurrentTab(), Tabs::MAIN);
    // The question belongs to the map tab. Here the press is used up by going back.
    EXPECT_EQ(TopPopup(), nullptr);
}

TEST_F(MainScreenTest, ShopButtonWithAPanelOpenClosesItFirstEvenWhenPressedDuringTheClose)
{
    screen->OpenChestsSubScreen();
    StepSeconds(0.6f);
    screen->onShopButtonClick();
    // The tab does not change at the press. The switch waits until the open panel has closed.
    EXPECT_EQ(screen->CurrentTab(), Tabs::MAIN);
    StepSeconds(1.0f);
    EXPECT_FALSE(screen->map->chests->IsActive());
    EXPECT_EQ(screen->CurrentTab(), Tabs::SHOP);

    // Pressed while a close started elsewhere is running: chained, not dropped.
    screen->GoToMainScreen();
    StepSeconds(0.5f);
    screen->onInventoryButtonClick();
    StepSeconds(0.6f);
    int closed = 0;
    screen->map->inventory->Close([&] { ++closed; });
    // Still inside the slide, so the shop button meets a close that is running and that it did not
    // start.
    StepSeconds(0.2f);
    screen->onShopButtonClick();
    StepSeconds(1.0f);
    // The callback given by the first caller must survive the button's own request, and it must
    // run just once.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(screen->CurrentTab(), Tabs::SHOP);
}

TEST_F(MainScreenTest, RandomChallengeNeedsAHeldChallengeNoPanelAndNoPopupThenPlaysAfterTheGlitch)
{
    randomHeld = false;
    // Asks the button to read the hook again after the switch was flipped.
    screen->UpdateRandomButtonState();
    EXPECT_FALSE(screen->map->randomGamePlayButton->IsInteractable());
    // The handler is called directly, so it has to refuse by itself and not rely on the button
    // being greyed out.
    screen->onRandomChallengeButtonClick();
    // Longer than the delay before a start, so an empty list means refused and not merely late.
    StepSeconds(2.5f);
    EXPECT_TRUE(played.empty());

    randomHeld = true;
    screen->UpdateRandomButtonState();
    EXPECT_TRUE(screen->map->randomGamePlayButton->IsInteractable());
    // Now the challenge is available and the open popup is the one thing in the way.
    Game::UI::ConfirmationPopup::Show("BACK", "CONFIRM_EXIT", nullptr);
    Step();
    screen->onRandomChallengeButtonClick();
    StepSeconds(2.5f);
    EXPECT_TRUE(played.empty());
    UIManager::Instance()->CloseAllPopups();
    StepSeconds(0.5f);

    screen->onRandomChallengeButtonClick();
    StepSeconds(0.1f);
    // The blocker is up during the delay, before anything is played.
    EXPECT_TRUE(Shown("LoaderBlocker"));
    EXPECT_TRUE(played.empty());
    // 0.1 + 2.1 makes 2.2 seconds after the press, by when the delayed action has run once.
    StepSeconds(2.1f);
    EXPECT_EQ(played, std::vector<std::string>{"random"});
}

TEST_F(MainScreenTest, AutoCompleteRunsTheGivenActionAndAFailedStartLiftsTheBlocker)
{
    autoComplete = true;
    // With the shortcut on the action runs within the call: no time passes before the check and no
    // blocker appears.
    screen->onCustomChallengeButtonClick("m7");
    EXPECT_EQ(played, std::vector<std::string>{"custom:m7"});
    EXPECT_FALSE(Shown("LoaderBlocker"));

    autoComplete = false;
    played.clear();
    screen->onCustomChallengeButtonClick("m8");
    StepSeconds(0.1f);
    EXPECT_TRUE(Shown("LoaderBlocker"));
    // Arrives 0.1 seconds into the delay. It has to lift the blocker and also cancel the waiting
    // action, which the long wait below verifies.
    screen->OnChallengeStartFailed();
    EXPECT_FALSE(Shown("LoaderBlocker"));
    StepSeconds(2.5f);
    EXPECT_TRUE(played.empty()) << "a failed start drops the pending action";
}

TEST_F(MainScreenTest, PanelsOpenAndCloseRaces)
{
    // Taken as the general panel type, since the rules about overlapping opens and closes are the
    // subject here and not the inventory.
    MainSubScreen& panel = *screen->map->inventory;
    // Two quick closes keep the first callback only.
    panel.Open(nullptr);
    StepSeconds(0.6f);
    std::vector<int> calls;
    panel.Close([&] { calls.push_back(1); });
    panel.Close([&] { calls.push_back(2); });
    StepSeconds(0.6f);
    // The number 2 never appears: the second close is dropped together with its callback.
    EXPECT_EQ(calls, std::vector<int>{1});
    EXPECT_FALSE(panel.IsActive());
    EXPECT_FALSE(Shown("Tabs/Content/Map/Inventory"));

    // Open during a close: the close and its callback are dropped, the panel stays open.
    panel.Open(nullptr);
    StepSeconds(0.6f);
    panel.Close([&] { calls.push_back(3); });
    // Short of the full slide, so the opening interrupts a close that is really under way.
    StepSeconds(0.2f);
    bool opened = false;
    panel.Open([&] { opened = true; });
    // Time enough for both slides. A close that was still alive would have hidden the panel or
    // added a 3 to calls.
    StepSeconds(1.2f);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(panel.IsActive());
    EXPECT_TRUE(Shown("Tabs/Content/Map/Inventory"));
    EXPECT_EQ(calls, std::vector<int>{1});
}

TEST_F(MainScreenTest, VerticalPanelBlocksInputOnlyWhileItMovesAndInitsAgainAfterDestroy)
{
    MainSubScreen& panel = *screen->map->chests;
    // A panel is set up when it is first opened and not when the screen is built.
    EXPECT_FALSE(panel.Initialized());
    std::string shown;
    screen->OnShowSubScreen.Add([&](const std::string& name) { shown = name; });
    screen->OpenChestsSubScreen();
    // Both checks come before any frame, so the set-up and the notice with the panel's name happen
    // within the opening call.
    EXPECT_TRUE(panel.Initialized());
    EXPECT_EQ(shown, "Chests");
    Step();
    EXPECT_TRUE(Shown("Tabs/Content/Map/Chests/Blocker"));
    // Once the slide is over the blocker goes and the panel can be used.
    StepSeconds(0.6f);
    EXPECT_FALSE(Shown("Tabs/Content/Map/Chests/Blocker"));
    // Destroying clears the mark, so another opening would set the panel up again.
    panel.Destroy();
    EXPECT_FALSE(panel.Initialized());
}

TEST_F(MainScreenTest, BadgesHideAtZeroAndAPausedBadgeIgnoresOneUnforcedValue)
{
    NotificationsCounter& badge = *screen->map->inventoryNotis;
    auto text = [&] {
        return Find("Tabs/Content/Map/Dock/ButtonInventory/Badge/Count")->GetComponent<Engine::UI::RichText>()->text();
    };
    struct Case
    {
        int value;
        bool force;
        bool pauseBefore;
        bool shown;
    };
    // Unpaused, 3 shows, while 0 and -2 hide the badge. In the fourth row one pause swallows the
    // unforced 4 and the badge stays at its hidden 0. In the fifth the forced 4 goes through
    // despite the pause.
    const Case cases[] = {{3, false, false, true},
                          {0, false, false, false},
                          {-2, true, false, false},
                          {4, false, true, false},
                          {4, true, true, true}};
    for (const auto& c : cases) {
        // A forced zero before each row gives them the same hidden start and makes the order of
        // the rows irrelevant.
        badge.SetValue(0, true);
        if (c.pauseBefore)
            badge.PauseValue(1);
        badge.SetValue(c.value, c.force);
        EXPECT_EQ(badge.gameObject().activeSelf(), c.shown) << c.value;
        // The pause is gone after one value, whether that value was swallowed or forced through.
        EXPECT_FALSE(badge.Paused());
        if (c.shown) {
            EXPECT_EQ(text(), std::to_string(c.value));
        }
    }
}

TEST_F(MainScreenTest, NavigationEventsFollowTheTabsAndThePanels)
{
    using M = Game::UI::ScreenMetrics;
    EXPECT_EQ(Sent(M::EVENT_NAV_VIEW_MAP), 1) << "sent when the screen is built";

    screen->onInventoryButtonClick();
    EXPECT_EQ(Sent(M::EVENT_NAV_VIEW_INVENTORY), 1);
    StepSeconds(0.6f);
    screen->map->inventory->Close(nullptr);
    // The second close comes while the first is running. If it counted as well, the map event
    // would reach 3 below.
    screen->map->inventory->Close(nullptr);
    StepSeconds(0.6f);
    EXPECT_EQ(Sent(M::EVENT_NAV_VIEW_MAP), 2) << "two quick closes are one close";

    screen->OpenChestsSubScreen();
    EXPECT_EQ(Sent(M::EVENT_NAV_VIEW_CAPSULES), 1);
    StepSeconds(0.6f);
    screen->onShopButtonClick();
    EXPECT_EQ(Sent(M::EVENT_NAV_VIEW_SHOP), 0) << "not before the panel has slid down";
    StepSeconds(1.0f);
    EXPECT_EQ(screen->CurrentTab(), Tabs::SHOP);
    // One from building the screen, one from closing the inventory and one from closing the chests
    // on the way to the shop.
    EXPECT_EQ(Sent(M::EVENT_NAV_VIEW_MAP), 3);
    EXPECT_EQ(Sent(M::EVENT_NAV_VIEW_SHOP), 1);
    EXPECT_EQ(events.back(), M::EVENT_NAV_VIEW_SHOP) << "the panel's close comes first";
    // The tab is already the shop, so the press must not report another view.
    screen->onShopButtonClick();
    EXPECT_EQ(Sent(M::EVENT_NAV_VIEW_SHOP), 1) << "already on the shop";
}

TEST_F(MainScreenTest, TheMainStateCancellingTheEditionPutsTheScreenBackToIdle)
{
    screen->Mode(Mode::EDITING);
    // The state object is made here and called directly, without the rest of the game's flow. Its
    // cancel has to find the open screen by itself.
    Game::Logic::GameStateMain main;
    main.OnEditionCanceled();
    EXPECT_EQ(screen->Mode(), Mode::IDLE);
    EXPECT_TRUE(Shown("Tabs/Content/Map/Dock"));
    EXPECT_FALSE(Shown("Tabs/Content/Map/ButtonCancelEdition"));
}

TEST_F(MainScreenTest, TheTabsArePagesOfASlideViewThatButtonsTheBackKeyAndDragsSlideBetween)
{
    ASSERT_NE(screen->shop.get(), nullptr) << Engine::Testing::Dump(log());
    auto* slide = screen->slideScrollRect.get();
    ASSERT_NE(slide, nullptr);
    // Page positions and widths exist on the rect transform and not on the general one, hence the
    // casts.
    auto* shopPage = dynamic_cast<Engine::UI::RectTransform*>(&screen->shop->transform());
    auto* mapPage = dynamic_cast<Engine::UI::RectTransform*>(&Find("Tabs/Content/Map")->transform());
    ASSERT_NE(shopPage, nullptr);
    ASSERT_NE(mapPage, nullptr);
    // Two pages side by side, the SHOP tab on the left; the view rests on MAIN.
    EXPECT_FLOAT_EQ(mapPage->anchoredPosition().x - shopPage->anchoredPosition().x, mapPage->rect().width);
    // The map tab's panels open over its page.
    screen->onInventoryButtonClick();
    StepSeconds(0.6f);
    EXPECT_NEAR(Find("Tabs/Content/Map/Inventory")->transform().position().x,
                Find("Tabs/Content/Map/Dock")->transform().position().x, 0.5f)
        << "the panel opens off its page";
    screen->CloseSubScreens();
    StepSeconds(0.6f);
    // With two pages, 1.0 is the right one, the map, and 0.0 is the left one, the shop.
    EXPECT_FLOAT_EQ(slide->Scroll->horizontalNormalizedPosition(), 1.0f);
    auto shopLeftOfMap = [&] { return shopPage->position().x < mapPage->position().x; };
    EXPECT_TRUE(shopLeftOfMap());

    // The shop button slides (not at once) and the shop is told once.
    screen->onShopButtonClick();
    Step();
    // One frame after the press the view must lie strictly between the pages; a jump would already
    // read 0.0.
    EXPECT_GT(slide->Scroll->horizontalNormalizedPosition(), 0.0f);
    EXPECT_LT(slide->Scroll->horizontalNormalizedPosition(), 1.0f) << "the view slides";
    StepSeconds(0.5f);
    EXPECT_EQ(screen->CurrentTab(), Tabs::SHOP);
    EXPECT_FLOAT_EQ(slide->Scroll->horizontalNormalizedPosition(), 0.0f);
    // Counted in the log, so a shop that was told again in each frame of the slide would fail.
    EXPECT_EQ(log().CountContaining("Show shop"), 1);
    Back();
    StepSeconds(0.5f);
    EXPECT_EQ(screen->CurrentTab(), Tabs::MAIN);
    EXPECT_EQ(log().CountContaining("Hide shop"), 1);

    // A drag to the right brings the SHOP tab in, one to the left the MAIN tab back.
    auto* scroll = slide->Scroll.get();
    // Plays a whole drag with the position set by hand between its begin and its end, then waits
    // for the view to settle.
    auto drag = [&](float toRatio) {
        Engine::UI::PointerEventData e;
        scroll->OnBeginDrag(e);
        Step();
        scroll->SetHorizontalNormalizedPosition(toRatio);
        scroll->OnDrag(e);
        Step();
        // The speed is cleared before the release, so the page is chosen by where the view lies
        // and not by a fling.
        scroll->StopMovement();
        scroll->OnEndDrag(e);
        StepSeconds(0.6f);
    };
    // From the map at 1.0 the view is let go at 0.3, which is nearer to the shop's 0.0 than to the
    // map.
    drag(0.3f);
    EXPECT_EQ(screen->CurrentTab(), Tabs::SHOP);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.0f) << "it comes to rest on a whole page";
    // Let go at 0.6, past the middle, the view goes on to 1.0 and the map tab returns.
    drag(0.6f);
    EXPECT_EQ(screen->CurrentTab(), Tabs::MAIN);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 1.0f);

    // No dragging while a model waits for its spot: the view's scrolling is off.
    EXPECT_TRUE(scroll->enabled());
    screen->Mode(Mode::EDITING);
    // The scroll view is checked a frame after the mode changes.
    Step();
    EXPECT_FALSE(scroll->enabled());
    EXPECT_FALSE(screen->TabDragEnabled());
}

// The capsule reward's coins fly into the holder above everything, to the coin counter's icon: both are
// registered for the task data while the screen is open.
TEST_F(MainScreenTest, AScreenDestroyedWithoutClosingTakesItsDelayedRunsWithIt)
{
    // A transition and a glitch pending when the screen goes away without OnClose.
    screen->onRandomChallengeButtonClick();
    // A second delayed run besides the challenge, so the test covers two kinds of pending work at
    // once.
    screen->ShowGlitchAndContinue(0.5f);
    // Destroyed on the spot and without Close, so the runs must end with the screen object and not
    // through its closing code.
    Engine::Object::DestroyImmediate(&screen->gameObject());
    // The old pointer is dead after the line above, so the fixture takes the new screen before
    // anything else uses it.
    screen = dynamic_cast<MainScreen*>(UIManager::Instance()->ShowScreen("MainScreen"));
    ASSERT_NE(screen, nullptr);
    // Longer than either delay, counted from before the old screen went away.
    StepSeconds(3.0f);
    EXPECT_TRUE(played.empty()) << "the old screen's transition never plays";
    EXPECT_EQ(UIManager::Instance()->GetActiveScreen("GlitchScreen2"), nullptr);
    // The new screen's own runs still go.
    screen->onRandomChallengeButtonClick();
    // Exactly one entry afterwards: the new screen works and the old one adds nothing late.
    StepSeconds(2.5f);
    EXPECT_EQ(played, std::vector<std::string>{"random"});
}

TEST_F(MainScreenTest, TheRewardIconsHolderAndTheCoinIconAreRegisteredWhileTheScreenIsOpen)
{
    auto& hooks = Game::UI::ChestItemHooks::Current();
    // These hooks are separate from the ones TearDown resets, so the test keeps a copy and puts it
    // back itself.
    const auto saved = hooks;
    std::map<std::string, Engine::SceneObject*> registered;
    hooks.registerObject = [&](Engine::SceneObject& o, const std::string& id) { registered[id] = &o; };
    hooks.unregisterObject = [&](Engine::SceneObject& o) {
        // Unregistering passes the object and not its id, so the entry is found by its value.
        std::erase_if(registered, [&](const auto& entry) { return entry.second == &o; });
    };
    // The screen from SetUp was opened before these recorders existed, so it is closed and a new
    // one is shown under them.
    screen->Close();
    Step(2);
    screen = dynamic_cast<MainScreen*>(UIManager::Instance()->ShowScreen("MainScreen"));
    ASSERT_NE(screen, nullptr);
    Step(2);
    // Checked before the lookups below, because operator[] on a map adds an entry for an id that
    // is missing.
    ASSERT_EQ(registered.size(), 2u);
    EXPECT_EQ(registered["RewardsFxHolder"], Find("RewardsFx"));
    EXPECT_EQ(registered["CapsulesCoinsIcon"], Find("HUD/Coins/Icon"));
    // Above the panels and the heads-up display.
    EXPECT_EQ(Find("RewardsFx")->transform().GetSiblingIndex(), Find("HUD")->transform().GetSiblingIndex() + 1);
    screen->Close();
    Step(2);
    EXPECT_TRUE(registered.empty());
    // The recorders refer to the local map, so they must be replaced before it goes out of scope.
    hooks = saved;
}

} // namespace
