/*
 * Tests the "Main" group of the cheat overlay, the stage and capsule shortcuts of CheatTool, and
 * the application's pause notice. A press goes from CheatUI by entry name to what MainStateHelper
 * registered, which changes the shared CheatTool, the time scale, the proxy name, the stored
 * preferences or calls a map hook; the tests then read that state and often the button's label.
 * Much of this state belongs to the whole process, so it is put back after a test. The shortcut
 * tests send real commands to the local server and compare the player model with it at the end.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/map/MapHooks.h"
#include "player/facades/PlayerFacade.h"
#include "player/model/Player.h"
#include "player/model/PlayerCapsules.h"
#include "player/model/Stage.h"
#include "player/settings/GameSettings.h"
#include "server/commands/ClientServices.h"
#include "services/debug/CheatTool.h"
#include "services/debug/MainStateHelper.h"
#include "tests/server/ServerFixture.h"
#include "tests/support/HeadlessTest.h"

namespace {

using namespace Game::Services;
using Game::Map::MainStateHelper;
using Game::Settings::GameSettings;

// The overlay is a member, so each test starts without groups, while the CheatTool it is attached
// to is a singleton that lives on between tests.
class MainCheatGroupTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        // Taken before Init, so the copy holds the state from before this test's overlay was
        // attached.
        saved = CheatTool::Instance();
        CheatTool::Instance().Init(&overlay);
    }
    void TearDown() override
    {
        // Done while the overlay member still exists, before the next test attaches its own.
        CheatTool::Instance() = saved;
        Engine::Time::SetTimeScale(1.0f);
        GameSettings::ProxyName(std::nullopt);
        // The preview test installs a hook that refers to its local variables, so the hook must
        // not survive the test.
        Game::Map::MapHooks::Reset();
        HeadlessTest::TearDown();
    }
    std::string Label(const std::string& name) const { return overlay.ButtonText(name); }

    CheatTool saved;
    CheatUI overlay;
};

TEST_F(MainCheatGroupTest, EntriesInOrderWithTheirLabels)
{
    // Set before the helper is built: the "AutoComplete On" label below shows that a label starts
    // from the flag's current value.
    CheatTool::Instance().AutoComplete = true;
    MainStateHelper main(CheatTool::Instance(), &overlay);
    ASSERT_EQ(overlay.Groups().size(), 1u);
    EXPECT_EQ(overlay.Groups()[0].first, "Main");
    // These are the entry names used for presses, and they stay fixed. The label is separate: the
    // entry "Tutorial" shows "AutoTutorial Off". BlueprintId and Proxy are text fields.
    EXPECT_EQ(overlay.Groups()[0].second,
              (std::vector<std::string>{"CloseUI", "Clear all data", "Clear Cache", "BlueprintId", "Editor", "Preview",
                                        "AutoComplete", "Tutorial", "PlayRandoms", "PlayStages", "TimeScale", "Proxy",
                                        "UseProxy"}));
    EXPECT_EQ(Label("AutoComplete"), "AutoComplete On");
    EXPECT_EQ(Label("Tutorial"), "AutoTutorial Off");
    EXPECT_EQ(Label("TimeScale"), "TimeScale  1");
    EXPECT_EQ(Label("UseProxy"), "UseProxy Off");

    // Switches flip their flag and their label.
    const std::pair<const char*, bool CheatTool::*> switches[] = {{"AutoComplete", &CheatTool::AutoComplete},
                                                                  {"Tutorial", &CheatTool::autoTutorial},
                                                                  {"PlayRandoms", &CheatTool::playRandoms},
                                                                  {"PlayStages", &CheatTool::playStages}};
    // Each pair joins an entry name with a pointer to its flag, so one loop covers the four
    // switches.
    for (auto [name, flag] : switches) {
        // Read before the press, so the check works from either start: AutoComplete begins on and
        // must turn to " Off", the others must match their own start.
        const bool before = CheatTool::Instance().*flag;
        EXPECT_TRUE(overlay.Press(name));
        // Reads the singleton again, because the press has to change the shared tool and not a
        // copy.
        EXPECT_NE(CheatTool::Instance().*flag, before) << name;
        EXPECT_NE(Label(name).find(before ? " Off" : " On"), std::string::npos) << name << ": " << Label(name);
    }

    // Leaving the map empties the group; it keeps its place.
    main.Destroy();
    EXPECT_FALSE(overlay.IsGroupActive("Main"));
    // Press returns false when there is no such entry, so a removed button cannot be triggered.
    EXPECT_FALSE(overlay.Press("AutoComplete"));
}

TEST_F(MainCheatGroupTest, TimeScaleStepsUpToEightThenHalfThenOne)
{
    MainStateHelper main(CheatTool::Instance(), &overlay);
    // The scale starts at 1, so the first press gives 2. After 8 comes 0.5 and then 1, which
    // closes the circle in nine presses.
    const float expected[] = {2, 3, 4, 5, 6, 7, 8, 0.5f, 1};
    for (float scale : expected) {
        overlay.Press("TimeScale");
        EXPECT_FLOAT_EQ(Engine::Time::timeScale(), scale);
    }
    // Seven presses go from 1 to 8 and the eighth wraps to 0.5.
    for (int i = 0; i < 8; ++i)
        overlay.Press("TimeScale");
    EXPECT_EQ(Label("TimeScale"), "TimeScale  0.5");
    // Values outside the circle join it again: 0.25 goes to 1, and 12, being above 8, goes to 0.5.
    EXPECT_FLOAT_EQ(MainStateHelper::NextTimeScale(0.25f), 1.0f);
    EXPECT_FLOAT_EQ(MainStateHelper::NextTimeScale(12.0f), 0.5f);
}

TEST_F(MainCheatGroupTest, PreviewTakesTheTypedIdInLowerCaseAndIgnoresAnEmptyField)
{
    std::vector<std::string> previews;
    // Replaces the real preview with a recorder, so the test sees what would be shown without
    // opening a popup.
    Game::Map::MapHooks::Current().previewModel = [&](const std::string& id, const std::string& popup,
                                                      const std::vector<std::string>& list) {
        // Joined into one text, so a single comparison covers the id, the popup name and the list
        // size.
        previews.push_back(id + "|" + popup + "|" + std::to_string(list.size()));
    };
    MainStateHelper main(CheatTool::Instance(), &overlay);
    // An empty field must stop both buttons before they reach the hook.
    overlay.SetInputText("BlueprintId", "");
    overlay.Press("Preview");
    overlay.Press("Editor");
    EXPECT_TRUE(previews.empty());

    overlay.SetInputText("BlueprintId", "Boat_Red");
    overlay.Press("Preview");
    EXPECT_EQ(previews, std::vector<std::string>{"boat_red|StageModelPreviewPopup|0"});
    // The field keeps the id as typed.
    EXPECT_EQ(CheatTool::Instance().GetText("BlueprintId"), "Boat_Red");
    // No main screen is visible: the editor button does nothing more.
    overlay.Press("Editor");
    // Still the one preview from before.
    EXPECT_EQ(previews.size(), 1u);
}

TEST_F(MainCheatGroupTest, UseProxySwitchesBetweenTheTypedNameAndNone)
{
    MainStateHelper main(CheatTool::Instance(), &overlay);
    // With no name typed a press has nothing to switch to, so the proxy stays unset and the label
    // stays off.
    overlay.SetInputText("Proxy", "");
    overlay.Press("UseProxy");
    EXPECT_FALSE(GameSettings::ProxyName().has_value());
    EXPECT_EQ(Label("UseProxy"), "UseProxy Off");

    // Typed before the press, since the press is what reads the field.
    overlay.SetInputText("Proxy", "alice");
    overlay.Press("UseProxy");
    EXPECT_EQ(GameSettings::ProxyName(), std::optional<std::string>("alice"));
    EXPECT_EQ(Label("UseProxy"), "UseProxy On");
    // The field still says alice, yet this press clears the proxy: the direction depends on
    // whether a proxy is set, not on the text.
    overlay.Press("UseProxy");
    EXPECT_FALSE(GameSettings::ProxyName().has_value());
    EXPECT_EQ(Label("UseProxy"), "UseProxy Off");
}

TEST_F(MainCheatGroupTest, ClearAllDataDeletesTheStoredPreferencesAndClosesTheOverlay)
{
    Engine::PlayerPrefs::SetString("language", "es");
    Engine::PlayerPrefs::SetString("credentials", "x");
    // Writes the values to storage, so the cheat has to delete the stored copy and not just the
    // one in memory.
    Engine::PlayerPrefs::Save();
    overlay.Enabled(true);
    MainStateHelper main(CheatTool::Instance(), &overlay);
    overlay.Press("Clear all data");
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("language"));
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("credentials"));
    // Reads storage again; a deletion made only in memory would bring "language" back here.
    Engine::PlayerPrefs::Reload();
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("language"));
    EXPECT_FALSE(overlay.Enabled());
    EXPECT_FALSE(overlay.IsGroupActive("Main"));
}

TEST_F(MainCheatGroupTest, OverlayStaysClosedOutsideDebugBuilds)
{
    overlay.Enabled(true);
    // A process-wide switch, so it is turned back right after the single Update that needs it.
    Engine::Application::SetDebugBuild(false);
    overlay.Update(10.0f, 0.5f, true);
    Engine::Application::SetDebugBuild(true);
    EXPECT_FALSE(overlay.Enabled());
}

TEST_F(MainCheatGroupTest, SlidersShowTheirSetValueFromTheFirstRebuild)
{
    overlay.AddSlider("Speed", 1.5f, "G", 0.0f, 2.0f);
    // The range follows the name with no space between.
    EXPECT_EQ(overlay.SliderLabel("Speed"), "Speed0 to 2");
    // Not shown yet.
    EXPECT_FLOAT_EQ(overlay.GetSliderValue("Speed"), 0.0f);
    overlay.Enabled(true);
    // The first Update with the overlay enabled builds the entries and gives the slider its value.
    // The key is passed as not held, so it cannot toggle the overlay.
    overlay.Update(0.0f, 0.016f, false);
    EXPECT_FLOAT_EQ(overlay.GetSliderValue("Speed"), 1.5f);
    overlay.SetSliderValue("Speed", 5.0f);
    // 5 is above the slider's maximum and is cut to 2.
    EXPECT_FLOAT_EQ(overlay.GetSliderValue("Speed"), 2.0f);
    // A rebuild shows the set value again.
    overlay.SetDirty();
    // SetDirty only asks for the rebuild; this Update does it and drops the 2 in favour of the 1.5
    // given to AddSlider.
    overlay.Update(0.0f, 0.016f, false);
    EXPECT_FLOAT_EQ(overlay.GetSliderValue("Speed"), 1.5f);
    overlay.RemoveGroup("G");
    // A removed slider reads as 0, the same as one that has not been shown.
    EXPECT_FLOAT_EQ(overlay.GetSliderValue("Speed"), 0.0f);
}

// The stage, random and capsule shortcuts through the commands against the local server.
class CheatShortcutsTest : public ServerTests::ServerFixture
{
protected:
    Game::Facades::PlayerFacade& Facade() { return Game::Facades::PlayerFacade::Instance(); }
    // Comparing this count before and after a call proves that nothing was sent, which the stage's
    // state alone could not show.
    std::size_t StageRequests() const { return SentTo("stage").size(); }
};

TEST_F(CheatShortcutsTest, CompleteStageActivatesWhenNeededAndLeavesCompletedOrRefusedStagesAlone)
{
    SignUpAndLoad();
    auto& cheat = CheatTool::Instance();
    int callbacks = 0;
    auto count = [&] { ++callbacks; };

    auto first = Facade().GetMapStage("island1-stage1");
    ASSERT_EQ(first->State, Game::PlayerData::StageState::Activated);
    cheat.CompleteStage(*first, count);
    // Checked before Settle: the callback runs inside CompleteStage, while the state is only read
    // once the commands have settled.
    EXPECT_EQ(callbacks, 1);
    Settle();
    EXPECT_EQ(first->State, Game::PlayerData::StageState::Completed);

    // Already completed: nothing is sent and the callback does not run.
    const std::size_t sent = StageRequests();
    cheat.CompleteStage(*first, count);
    Settle();
    EXPECT_EQ(StageRequests(), sent);
    EXPECT_EQ(callbacks, 1);

    // Locked: the activation's local rules refuse it, nothing else happens.
    auto locked = Facade().GetMapStage("island1-stage3");
    cheat.CompleteStage(*locked, count);
    Settle();
    EXPECT_EQ(locked->State, Game::PlayerData::StageState::Deactivated);
    // The refusal happens on the client, so the server is never asked.
    EXPECT_EQ(StageRequests(), sent);
    EXPECT_EQ(callbacks, 1);

    // Deactivated and affordable: bought, then completed.
    auto second = Facade().GetMapStage("island1-stage2");
    cheat.CompleteStage(*second, count);
    // One more, not two: activating and completing the stage in one call reports back once.
    EXPECT_EQ(callbacks, 2);
    Settle();
    EXPECT_EQ(second->State, Game::PlayerData::StageState::Completed);
    ExpectModelMatchesServer();
}

TEST_F(CheatShortcutsTest, OpenCapsuleAdvancesASlotByItsStatus)
{
    SignUpAndLoad();
    // Applies to all commands in the process, so it is set back to null at the end of the test.
    Game::Api::Commands::ClientServices::SetAutoComplete([] { return true; });
    auto capsules = Game::PlayerData::Player::Instance().Capsules();
    ASSERT_NE(capsules, nullptr);
    // Counts requests of every kind, since an empty slot must cause none at all.
    const std::size_t before = Sent().size();
    // An empty slot: nothing.
    auto empty = capsules->GetEmptySlotId();
    // Must hold before the optional is dereferenced below.
    ASSERT_TRUE(empty.has_value());
    CheatTool::Instance().OpenCapsule(*capsules, *empty);
    Settle();
    EXPECT_EQ(Sent().size(), before);

    // Winning the first stage gives a capsule; open it all the way.
    bool completed = false;
    Commands().CompleteStage("island1-stage1", [&](const auto&) { completed = true; });
    // Runs frames until the command has reported back; the callback writes to a local variable, so
    // the test has to wait for it here.
    ASSERT_TRUE(StepUntil([&] { return completed; }));
    Settle();
    std::optional<int> slotId;
    // A slot may be null, so that is tested before its status. With several filled slots the last
    // one is taken.
    for (const auto& [id, slot] : capsules->Capsules())
        if (slot && slot->Status() != Game::PlayerData::CapsuleSlotStatus::EMPTY)
            slotId = id;
    // Whether the stage gives a capsule depends on the server's data, so its absence is not
    // counted as a failure.
    if (!slotId)
        GTEST_SKIP() << "the first stage gives no capsule on this server";
    // The new baseline: exactly two requests may follow, one to activate and one to open.
    const std::size_t capsuleRequests = SentTo("capsule").size();
    CheatTool::Instance().OpenCapsule(*capsules, *slotId);
    Settle();
    // Activated, then opened at once for gems without a confirmation: the slot is free again.
    EXPECT_EQ(SentTo("capsule").size(), capsuleRequests + 2);
    EXPECT_EQ(capsules->Capsules().at(*slotId)->Status(), Game::PlayerData::CapsuleSlotStatus::EMPTY);
    EXPECT_TRUE(popups->shown.empty());
    ExpectModelMatchesServer();
    Game::Api::Commands::ClientServices::SetAutoComplete(nullptr);
}

TEST(ApplicationPauseTest, PauseChangesReachServicesThatAreNotBehaviours)
{
    std::vector<bool> seen;
    auto token = Engine::Application::paused().Add([&](bool paused) { seen.push_back(paused); });
    Engine::Application::SetPaused(true);
    Engine::Application::SetPaused(false);
    // The listener refers to a local vector, so it must be gone before the test ends. The third
    // change below therefore adds nothing to the two already seen.
    Engine::Application::paused().Remove(token);
    Engine::Application::SetPaused(true);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

} // namespace
