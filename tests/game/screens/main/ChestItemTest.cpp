/*
 * Plays the chest panel and the map's capsule widget against a test server, from a signed-up
 * player to collected capsules. Set-up wins challenges until two capsules wait, then shows the
 * main screen; tests open the panel, tap items and compare the view, the player's model and the
 * server's state. Hooks record which object ids the items register and release. Time has two
 * sources: frame steps drive transitions and refreshes, while the capsules' hours pass when a test
 * advances the clock.
 */
#include <set>

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Slider.h"
#include "game/contracts/FlowServices.h"
#include "game/screens/main/ChestItem.h"
#include "game/screens/main/ChestSlots.h"
#include "game/screens/main/ChestsStatusUI.h"
#include "game/screens/main/MainScreen.h"
#include "player/model/Player.h"
#include "player/model/PlayerCapsules.h"
#include "presentation/ui/UIManager.h"
#include "tests/game/screens/support/ScreensScene.h"
#include "tests/server/ServerFixture.h"

namespace {

using Corvane::UI::UIManager;
using Game::PlayerData::Player;
using Game::UI::ChestContainer;
using Game::UI::ChestItemHooks;
using Game::UI::ChestsSubScreen;
using Game::UI::MainScreen;
using Status = Game::PlayerData::CapsuleSlotStatus;

// Records the AutoComplete openings instead of making them.
class CheatServices : public Game::Logic::IFlowServices
{
public:
    bool AutoComplete() const override { return true; }
    void OpenCapsule(Game::PlayerData::PlayerCapsules&, int slotId) override { opened.push_back(slotId); }
    std::vector<int> opened;
};

class ChestItemTest : public ServerTests::ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        Game::Testing::MakeScreensScene(events);
        auto& hooks = ChestItemHooks::Current();
        // The slot items' ids (the main screen registers its reward objects as well).
        hooks.registerObject = [this](Engine::SceneObject&, const std::string& id) {
            if (id.find("Chest") != std::string::npos)
                registered.insert(id);
        };
        // The hook gets the object and not its ids, so they are matched by ending: an object named
        // Chest1 releases Chest1, ButtonChest1 and IconChest1 together. The size test comes first
        // because the subtraction would wrap around for an id shorter than the name.
        hooks.unregisterObject = [this](Engine::SceneObject& o) {
            std::erase_if(registered, [&](const std::string& id) {
                return id.size() >= o.name().size() &&
                       id.compare(id.size() - o.name().size(), o.name().size(), o.name()) == 0;
            });
            unregistered.push_back(o.name());
        };
        hooks.findObject = [](const std::string&) -> Engine::SceneObject* { return nullptr; };
        SignUpAndLoad();
        // Won random challenges until two capsules wait in the first two slots.
        auto waiting = [] {
            // INACTIVE means a capsule is in the slot but has not been started; empty slots do not
            // count.
            int n = 0;
            for (const auto& [id, slot] : Player::Instance().Capsules()->Capsules())
                n += slot->Status() == Status::INACTIVE ? 1 : 0;
            return n;
        };
        // Each round waits for the server's answer before the next count. The loop stops as soon
        // as two capsules wait, and the assertion after it reports if 12 wins were not enough.
        for (int i = 0; i < 12 && waiting() < 2; ++i) {
            bool done = false;
            Commands().CompleteChallenge(true, 30, [&](const auto&) { done = true; });
            ASSERT_TRUE(StepUntil([&] { return done; }));
            Settle(5);
        }
        ASSERT_EQ(waiting(), 2);
        screen = dynamic_cast<MainScreen*>(UIManager::Instance()->ShowScreen(MainScreen::SCREEN_NAME));
        ASSERT_NE(screen, nullptr) << Engine::Testing::Dump(log());
        Step(2);
        // The panel exists as soon as the main screen is up, though its items do not, so it can be
        // fetched before it is opened.
        panel = dynamic_cast<ChestsSubScreen*>(screen->map->chests.get());
        ASSERT_NE(panel, nullptr);
    }
    void TearDown() override
    {
        // The hooks outlive a test and their lambdas hold this fixture, so they are replaced
        // before it is destroyed. The flow services are likewise cleared, so the cheat tool does
        // not leak into the next test.
        ChestItemHooks::Current() = ChestItemHooks();
        Game::Logic::FlowServices::Set(nullptr);
        ServerFixture::TearDown();
    }
    // The 0.6 s lets the opening finish before a test reads or taps the items.
    void Open()
    {
        screen->OpenChestsSubScreen();
        StepSeconds(0.6f);
    }
    // The item is dereferenced unchecked and is null until the first opening, so call Open before
    // this and before Text, Shown and Tap.
    ChestContainer& Item(int i) { return *panel->Item(i); }
    // A missing child gives a text that names its path, so a failed comparison tells what was not
    // found.
    std::string Text(int i, const std::string& path)
    {
        auto* o = Item(i).gameObject().FindChild(path);
        return o ? o->GetComponent<Engine::UI::RichText>()->text() : "(no " + path + ")";
    }
    // Asks for the state in the hierarchy, so a child that is switched on under a hidden parent
    // counts as not shown.
    bool Shown(int i, const std::string& path)
    {
        auto* o = Item(i).gameObject().FindChild(path);
        return o && o->activeInHierarchy();
    }
    // Invokes the click callback directly, with no pointer input involved.
    void Tap(int i) { Item(i).gameObject().FindChild("Button")->GetComponent<Engine::UI::Button>()->onClick.Invoke(); }
    Game::PlayerData::CapsuleSlot& Slot(int i) { return *Player::Instance().Capsules()->Capsules().at(i); }
    // Read from the server's own state, to prove that a change was accepted there and not just
    // made locally.
    nlohmann::json ServerCapsule(int i) { return ServerState()["capsuleHolder"]["capsules"][i]; }

    std::vector<Game::Testing::SentEvent> events;
    std::set<std::string> registered;
    std::vector<std::string> unregistered;
    MainScreen* screen = nullptr;
    ChestsSubScreen* panel = nullptr;
};

TEST_F(ChestItemTest, TheFirstOpeningMakesFourItemsThatShowTheirSlotsState)
{
    ASSERT_EQ(Slot(0).Status(), Status::INACTIVE);
    ASSERT_EQ(Slot(1).Status(), Status::INACTIVE);
    EXPECT_EQ(panel->Item(0), nullptr) << "made at the first opening";
    Open();
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(panel->Item(i), nullptr) << i;
        EXPECT_EQ(Item(i).gameObject().name(), "Chest" + std::to_string(i + 1));
        EXPECT_EQ(Item(i).gameObject().parent(), panel->ChestsContainer.get());
        EXPECT_NE(Item(i).ChestIconImage->sprite(), nullptr) << "a chest picture for every state";
    }
    EXPECT_TRUE(Shown(0, "Inactive"));
    EXPECT_FALSE(Shown(0, "Empty"));
    EXPECT_FALSE(Shown(0, "Active"));
    EXPECT_TRUE(Shown(0, "Inactive/Timer"));
    EXPECT_FALSE(Text(0, "Inactive/Timer/Units").empty());
    EXPECT_FALSE(Text(0, "Inactive/Reward/Value").empty());
    EXPECT_EQ(Item(0).LastPlayed(), "Inactive");
    // Slots 2 and 3 never got a capsule, yet they have items too, in the empty state.
    EXPECT_TRUE(Shown(2, "Empty"));
    EXPECT_TRUE(Shown(3, "Empty"));
    EXPECT_TRUE(Item(3).IsChestStateEmpty());
    EXPECT_EQ(Item(3).animator->GetCurrentAnimatorStateInfo(0).name, "Empty");
    // An item registers under its own name, and its parts under a prefix to that name.
    for (const char* id : {"Chest1", "ButtonChest1", "IconChest1", "Chest4", "ButtonChest4"})
        EXPECT_TRUE(registered.count(id)) << id;
}

TEST_F(ChestItemTest, TapsActivateOfferTheOpenAtOnceAndCollectAgainstTheServer)
{
    Open();
    // Nothing is opening yet, so this tap starts the capsule without a question. Settling gives
    // the request and its answer time to finish.
    Tap(0);
    Settle(10);
    EXPECT_EQ(Slot(0).Status(), Status::ACTIVE);
    EXPECT_NE(ServerCapsule(0)["state"]["id"], "DEACTIVATED") << ServerCapsule(0).dump();
    EXPECT_TRUE(Shown(0, "Active"));
    EXPECT_EQ(Item(0).LastPlayed(), "Activate");
    Step();
    EXPECT_FALSE(Text(0, "Active/Open/Cost").empty()) << "the gem cost is read every frame";

    // Another capsule is opening: the tapped one is offered to open at once.
    popups->closeWith = ServerTests::FakePopups::PopupResult::Cancel;
    Tap(1);
    Settle(5);
    ASSERT_FALSE(popups->shown.empty());
    EXPECT_EQ(popups->shown.back().message, "TID_popup_open_capsule_text");
    EXPECT_EQ(Slot(1).Status(), Status::INACTIVE) << "cancelled";

    // Time runs out while the panel is shown: ready in the same frame.
    AdvanceClock(9LL * 3600 * 1000);
    // The clock takes milliseconds: 9 x 3600 x 1000 is nine hours, more than this capsule needs.
    Step();
    EXPECT_EQ(Slot(0).Status(), Status::COMPLETED);
    EXPECT_TRUE(Shown(0, "Ready"));
    EXPECT_EQ(Item(0).LastPlayed(), "Completed");

    // The same button now collects, because a tap's effect depends on the slot's state: start,
    // offer or collect.
    Tap(0);
    Settle(10);
    EXPECT_EQ(Slot(0).Status(), Status::EMPTY);
    EXPECT_TRUE(Shown(0, "Empty"));
    EXPECT_EQ(Item(0).LastPlayed(), "Open");
    EXPECT_TRUE(popups->blockerVisible) << "the reward effect gives the wait blocker its look back";
}

TEST_F(ChestItemTest, ItemsRegisterAtEveryShowingAndUnregisterOnClose)
{
    Open();
    EXPECT_TRUE(registered.count("ButtonChest2"));
    panel->Close(nullptr);
    StepSeconds(0.6f);
    EXPECT_TRUE(registered.empty());
    EXPECT_EQ(Player::Instance().Capsules()->UnseenCapsules(), 0);
    // The items already exist from the first showing, so registering has to happen on each showing
    // and not when they are made.
    Open();
    EXPECT_TRUE(registered.count("ButtonChest2")) << "registered again on the next showing";
    EXPECT_TRUE(registered.count("Chest3"));

    // Opened again while closing: the panel stays open and its items answer taps.
    panel->Close(nullptr);
    // Shorter than the 0.6 s a close is given above, so the panel is reopened midway. The ids are
    // already gone by now, so reopening has to register them again.
    StepSeconds(0.2f);
    EXPECT_TRUE(registered.empty());
    screen->OpenChestsSubScreen();
    StepSeconds(0.6f);
    EXPECT_TRUE(panel->IsActive());
    EXPECT_TRUE(registered.count("ButtonChest1"));
}

TEST_F(ChestItemTest, WithAutoCompleteEveryOccupiedSlotGoesToTheCheatTool)
{
    auto cheat = std::make_shared<CheatServices>();
    Game::Logic::FlowServices::Set(cheat);
    Open();
    Tap(1);
    Tap(3); // empty: nothing
    Settle(5);
    // One entry proves both halves: slot 1 was handed over and the empty slot 3 was not.
    EXPECT_EQ(cheat->opened, std::vector<int>{1});
    EXPECT_EQ(Slot(1).Status(), Status::INACTIVE) << "the normal request was not made";
}

TEST_F(ChestItemTest, TheMapWidgetShowsTheOpeningCapsuleAndNoticesItsEndWithinASecond)
{
    auto* widget =
        screen->gameObject().FindChild("Tabs/Content/Map/CapsuleStatus")->GetComponent<Game::UI::ChestsStatusUI>();
    ASSERT_NE(widget, nullptr);
    // The widget refreshes about once a second, so 1.1 s makes sure at least one reading has
    // happened.
    StepSeconds(1.1f);
    EXPECT_FALSE(widget->timerGO->activeSelf()) << "nothing is opening";

    Open();
    Tap(0);
    Settle(10);
    ASSERT_EQ(Slot(0).Status(), Status::ACTIVE);
    panel->Close(nullptr);
    StepSeconds(1.1f);
    EXPECT_TRUE(widget->timerGO->activeSelf());
    // Still the full eight hours after more than a second of frames: steps alone do not use up the
    // capsule's time.
    EXPECT_EQ(widget->timerText->text(), "08:00:00") << "an eight-hour capsule, on the server's clock";
    EXPECT_LT(widget->progressBar->value(), 0.1f);

    AdvanceClock(4LL * 3600 * 1000);
    StepSeconds(1.1f);
    // Four of eight hours gone is one half.
    EXPECT_NEAR(widget->progressBar->value(), 0.5f, 0.05f);
    EXPECT_EQ(widget->timerText->text(), "04:00:00");

    // The panel is closed: the widget's reading completes the capsule.
    AdvanceClock(5LL * 3600 * 1000);
    // 4 + 5 = 9 hours in all, past the eight-hour length.
    StepSeconds(1.1f);
    EXPECT_EQ(Slot(0).Status(), Status::COMPLETED);
    EXPECT_FALSE(widget->timerGO->activeSelf());
}

} // namespace
