// The map tab of the main screen: made from its own template after the shop tab, its six buttons forwarding
// to the main screen, its badges and its panels.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "game/screens/main/MainScreen.h"
#include "game/screens/main/MainSubScreen.h"
#include "game/screens/main/MapScreen.h"
#include "game/screens/main/ShopSubScreen.h"
#include "game/screens/widgets/HorizontalSlideViewScrollRect.h"
#include "player/model/Player.h"
#include "player/model/PlayerCapsules.h"
#include "player/model/PlayerInventory.h"
#include "player/model/PlayerMap.h"
#include "player/model/PlayerProfile.h"
#include "player/model/PlayerState.h"
#include "player/model/PlayerWallet.h"
#include "presentation/ui/UIManager.h"
#include "presentation/ui/UIPopup.h"
#include "server/commands/ClientServices.h"
#include "tests/game/support/UIScene.h"
#include "tests/support/HeadlessTest.h"

namespace {

using Corvane::UI::UIManager;
using Game::PlayerData::Player;
using Game::UI::MainScreen;
using Game::UI::MainScreenHooks;
using Game::UI::MapScreen;
using Mode = MainScreen::MainScreenMode;
using Tabs = MainScreen::Tabs;

// Runs the map tab inside a real main screen, without a display, and checks how the two are wired
// together. The fixture installs a fresh player and replaces some main screen hooks with
// recorders, so a click shows up in "played" or "cancelled". Each test calls Show and then steps
// frames by hand, because the tab's first refresh and the panel movements happen over time. Clicks
// are raised straight on the buttons, and the results are read from panels, tabs, popups, badges
// or the recorders. The last two tests check that the links are gone after Destroy or Close.
class MapScreenTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        // The player is a singleton that outlives a test, so any earlier one is dropped before
        // this test's state goes in. That state must be in place before a screen is shown.
        Player::DestroyInstance();
        Game::Api::States::PlayerState state(
            std::make_shared<Game::PlayerData::PlayerProfile>(), std::make_shared<Game::PlayerData::PlayerWallet>(),
            std::make_shared<Game::PlayerData::PlayerCapsules>(), std::make_shared<Game::PlayerData::PlayerMap>(),
            std::make_shared<Game::PlayerData::PlayerInventory>(), nullptr, 0, 1, 100, nullptr, nullptr);
        Player::Instance().InitializePlayerState(state);
        Game::Testing::MakeUIScene();
        auto& hooks = MainScreenHooks::Current();
        // The hooks are shared by the whole process, and two of these lambdas hold this fixture,
        // so TearDown has to reset them.
        hooks.playRandomLevel = [this] { played.push_back("random"); };
        hooks.editionCanceled = [this] { ++cancelled; };
        hooks.randomChallengeAvailable = [] { return true; };
        hooks.autoComplete = [] { return true; };
    }
    void TearDown() override
    {
        // Drops the lambdas that point at this fixture before the rest is torn down, so none can
        // be called after the fixture is gone.
        MainScreenHooks::Reset();
        HeadlessTest::TearDown();
        Player::DestroyInstance();
    }
    // Shows the main screen; its first frame has not run yet.
    void Show()
    {
        // Each call replaces the cached screen and map pointers. A test that closes the screen
        // must call Show again before using either of them.
        screen = dynamic_cast<MainScreen*>(UIManager::Instance()->ShowScreen("MainScreen"));
        ASSERT_NE(screen, nullptr) << Engine::Testing::Dump(log());
        map = screen->map.get();
        ASSERT_NE(map, nullptr) << Engine::Testing::Dump(log());
    }
    // Folds visibility and text into one string, so a hidden badge can't pass for one that still
    // holds an old number.
    static std::string Badge(const Game::UI::NotificationsCounter* badge)
    {
        if (!badge->gameObject().activeSelf())
            return "hidden";
        return badge->text->text();
    }
    static bool Open(const Engine::Ref<Game::UI::MainSubScreen>& panel) { return panel && panel->IsActive(); }

    MainScreen* screen = nullptr;
    MapScreen* map = nullptr;
    std::vector<std::string> played;
    int cancelled = 0;
};

TEST_F(MapScreenTest, TheMainScreenMakesTheShopTabThenTheMapTabAndIsTheMapTabsParent)
{
    Show();
    Step(2);
    EXPECT_EQ(map->parentMainScreen.get(), screen);
    ASSERT_NE(screen->shop.get(), nullptr);
    // Both tabs must be direct children of the pager object, which is what makes their sibling
    // indices comparable: 0 for the shop, 1 for the map.
    Engine::SceneObject* pages = &screen->slideScrollRect->gameObject();
    EXPECT_EQ(map->gameObject().parent(), pages);
    EXPECT_EQ(screen->shop->gameObject().parent(), pages);
    EXPECT_EQ(screen->shop->transform().GetSiblingIndex(), 0) << "SHOP is the left tab";
    EXPECT_EQ(map->transform().GetSiblingIndex(), 1);
    // The dock, its badges, the figure and both panels come linked from the tab's template.
    EXPECT_NE(map->dock.get(), nullptr);
    for (const auto* button : {map->randomGamePlayButton.get(), map->inventoryButton.get(), map->chestsButton.get(),
                               map->menuButton.get(), map->shopButton.get(), map->cancelEditionButton.get()})
        EXPECT_NE(button, nullptr);
    EXPECT_NE(map->chestsNotis.get(), nullptr);
    EXPECT_NE(map->inventoryNotis.get(), nullptr);
    EXPECT_NE(map->hypercubeAnimator.get(), nullptr);
    EXPECT_NE(map->chests.get(), nullptr);
    EXPECT_NE(map->inventory.get(), nullptr);
    // None of the map tab's parts is left on the main screen's own template.
    EXPECT_EQ(screen->gameObject().FindChild("Tabs/Content")->transform().childCount(), 2);
}

TEST_F(MapScreenTest, EachOfTheSixButtonsForwardsToTheMainScreen)
{
    Show();
    Step(2);
    // One row per button. Only "done" is required; a null "before" or "after" is skipped by the
    // loop.
    struct Case
    {
        const char* name;
        Engine::Ref<Engine::UI::Button> button;
        std::function<void()> before;
        std::function<bool()> done;
        std::function<void()> after;
    };
    // The rows share one screen and run in order, so a row that opens something closes it again in
    // "after". The recorders are never cleared: "cancelled == 1" and the single "random" also
    // prove that no other row set them off.
    const Case cases[] = {
        {"inventory", map->inventoryButton, nullptr, [&] { return Open(map->inventory); },
         [&] { screen->CloseSubScreens(); }},
        {"capsules", map->chestsButton, nullptr, [&] { return Open(map->chests); }, [&] { screen->CloseSubScreens(); }},
        {"shop", map->shopButton, nullptr, [&] { return screen->CurrentTab() == Tabs::SHOP; },
         [&] { screen->GoToMainScreen(); }},
        {"menu", map->menuButton, nullptr,
         [&] {
             // The list may be empty if the click did nothing, so that is tested before back() is
             // read.
             auto open = UIManager::Instance()->ActivePopups();
             return !open.empty() && open.back()->gameObject().name().find("SettingsPopup") != std::string::npos;
         },
         [&] { UIManager::Instance()->ActivePopups().back()->Close(); }},
        {"cancel edition", map->cancelEditionButton, [&] { screen->Mode(Mode::EDITING); },
         [&] { return cancelled == 1 && screen->Mode() == Mode::IDLE; }, nullptr},
        {"random", map->randomGamePlayButton, nullptr, [&] { return played == std::vector<std::string>{"random"}; },
         nullptr},
    };
    for (const auto& c : cases) {
        if (c.before)
            c.before();
        ASSERT_NE(c.button.get(), nullptr) << c.name;
        c.button->onClick.Invoke();
        // Gives the panel, tab or popup time to finish moving before the result is read; the same
        // wait follows the clean-up.
        StepSeconds(0.7f);
        EXPECT_TRUE(c.done()) << c.name << "\n" << Engine::Testing::Dump(log());
        if (c.after)
            c.after();
        StepSeconds(0.7f);
    }
}

TEST_F(MapScreenTest, TheFirstFrameRefreshesTheBadgesUnforcedAndTheUnseenCountsForceThem)
{
    auto capsules = Player::Instance().Capsules();
    auto items = Player::Instance().Inventory();
    // Set before the screen exists, so the numbers can only reach the badges through the tab's own
    // refresh.
    capsules->UnseenCapsules(3);
    items->UnseenItems(2);
    Show();
    Step(2);
    EXPECT_EQ(Badge(map->chestsNotis.get()), "3");
    EXPECT_EQ(Badge(map->inventoryNotis.get()), "2");
    screen->Close();
    Step(2);

    // Paused before the first frame: the first frame's refresh is not forced, so it is ignored once.
    Show();
    screen->PauseNotifications();
    EXPECT_EQ(Badge(map->chestsNotis.get()), "2");
    EXPECT_EQ(Badge(map->inventoryNotis.get()), "1");
    // The pause swallows this frame's refresh: the badges stay at 2 and 1 although the player
    // holds 3 and 2. The pause is used up by it, as the Paused check shows.
    Step(2);
    EXPECT_EQ(Badge(map->chestsNotis.get()), "2");
    EXPECT_EQ(Badge(map->inventoryNotis.get()), "1");
    EXPECT_FALSE(map->chestsNotis->Paused());
    // A change of an unseen count is forced.
    map->PauseNotifications();
    // The badges are paused again, yet both setters get through at once, with no frame stepped: 5
    // is shown, and a count of 0 hides the badge.
    capsules->UnseenCapsules(5);
    items->UnseenItems(0);
    EXPECT_EQ(Badge(map->chestsNotis.get()), "5");
    EXPECT_EQ(Badge(map->inventoryNotis.get()), "hidden");
}

TEST_F(MapScreenTest, DestroyLetsGoOfTheButtonsAndThePanels)
{
    Show();
    Step(2);
    // Opening the panel first gets it initialized; otherwise the later check that Destroy undoes
    // this would prove nothing.
    screen->OpenChestsSubScreen();
    StepSeconds(0.7f);
    EXPECT_TRUE(map->chests->Initialized());
    EXPECT_TRUE(map->InventoryOrChestScreensOpen());
    screen->CloseSubScreens();
    StepSeconds(0.7f);
    EXPECT_FALSE(map->InventoryOrChestScreensOpen());

    // Only the tab is destroyed here. The main screen stays up, so a button still linked to it
    // would visibly open the panel or record a level.
    map->Destroy();
    EXPECT_FALSE(map->chests->Initialized());
    map->inventoryButton->onClick.Invoke();
    map->randomGamePlayButton->onClick.Invoke();
    // Waits as long as a working click would need, so a panel that is merely slow to open isn't
    // missed.
    StepSeconds(0.7f);
    EXPECT_FALSE(Open(map->inventory)) << "the buttons no longer reach the main screen";
    EXPECT_TRUE(played.empty());
}

TEST_F(MapScreenTest, ClosingTheMainScreenDestroysTheMapTab)
{
    Show();
    Step(2);
    // Own references, taken while the tab is up, so the checks after Close don't have to go
    // through the tab.
    Engine::Ref<Game::UI::MainSubScreen> chests = map->chests;
    Engine::Ref<Engine::UI::Button> inventoryButton = map->inventoryButton;
    screen->OpenChestsSubScreen();
    StepSeconds(0.7f);
    ASSERT_TRUE(chests->Initialized());
    screen->CloseSubScreens();
    StepSeconds(0.7f);
    std::vector<std::string> events;
    // Installed after the panel was opened and closed, so events from those steps aren't counted.
    // Anything reported from here on, by Close or by the click, fails the test.
    Game::Api::Commands::ClientServices::SetAnalytics(
        [&](const std::string& name, const Game::Metrics::PropertyBag*) { events.push_back(name); });
    // No frame is stepped after this, so the panel and the button still exist and can be examined.
    screen->Close();
    // Looked at before the screen manager takes the objects down at the frame's end.
    ASSERT_NE(chests.get(), nullptr);
    EXPECT_FALSE(chests->Initialized()) << "the capsules panel was destroyed with the tab";
    ASSERT_NE(inventoryButton.get(), nullptr);
    inventoryButton->onClick.Invoke();
    EXPECT_TRUE(events.empty()) << "the tab's buttons were let go";
    // The callback refers to the local "events" list, so it must be removed before the test
    // returns.
    Game::Api::Commands::ClientServices::SetAnalytics(nullptr);
}

} // namespace
