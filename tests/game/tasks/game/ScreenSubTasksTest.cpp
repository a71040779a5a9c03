/*
 * Checks the subtasks that drive popups, screens, HUD buttons, blockers and the drag threshold,
 * using small task scripts and a fake interface. The fixture registers the popups and screens
 * before it loads the scripts; a test then starts a task by name and compares its status with what
 * the interface, the fake main screen or the error log recorded. Frame counts matter throughout: a
 * status read straight after the start shows what happened at once, and one read after a step
 * shows what had to wait. Tests that cancel a waiting task also check that no listener is left on
 * the event.
 */
#include <gtest/gtest.h>

#include "engine/core/Find.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/BoxCollider2D.h"
#include "foundation/scene/InputManager.h"
#include "game/tasks/game/DialoguePopupParameters.h"
#include "tests/game/tasks/support/GameFixture.h"
#include "tests/game/tasks/support/UISupport.h"

using namespace Game::Tasks::Testing;
using Corvane::UI::UIPopupResult;

namespace {

// Each task wraps the subtask under test and passes its parameters through, so that a test can
// vary one argument. Show has a second step after the popup, which makes it visible when the popup
// step lets the sequence go on.
constexpr const char* kTasks = R"TASKS(
    task Show { params { string popup = "InfoPopup"; bool wait = false; } group consecutive {
        Game.Tasks.Popups.ShowPopupSubTask(popup: popup, waitClose: wait);
        Corvane.Tasks.Subtasks.Misc.SetValueSubTask(target: "x", propertyName: "y", value: 1); } }
    task Dialog { params { string id = ""; string tids = ""; string def = ""; bool wait = false; } group consecutive {
        Game.Tasks.Popups.ShowDialogSubTask(dialogType: "Guide", dialogId: id, dialogTids: tids, dialogDefId: def,
                                            waitClose: wait); } }
    task WaitOpen { params { string popup = "InfoPopup(Clone)"; } group consecutive {
        Game.Tasks.Popups.WaitPopupOpenSubTask(popup: popup); } }
    task CloseAll { group consecutive { Game.Tasks.Popups.CloseAllPopupsSubTask(); } }
    task Blocker { params { object made; } group consecutive { Game.Tasks.Popups.CreateBlockerSubTask(template: made); } }
    task Three {
        group consecutive {
            Game.Tasks.SetInputEnabledSubTask(enable: true);
            Game.Tasks.SetHudButtonStateSubTask(visible: false, buttons: "Play,,Shop");
            Game.Tasks.SetUIGroupStateSubTask(visible: true, group: "Nope");
        }
    }
    task Buttons { params { object visible; object interactable; } group consecutive {
        Game.Tasks.SetHudButtonStateSubTask(visible: visible, interactable: interactable); } }
    task Main { group consecutive {
        Game.Tasks.CloseSubScreenSubTask();
        Game.Tasks.SetSlideViewEnabledSubTask(enable: false);
        Game.Tasks.SetStateNotificationsCounterSubTask(counter: "Chest,inventory");
        Game.Tasks.SetStateNotificationsCounterSubTask(pause: true); } }
    task WaitSub { group consecutive { Game.Tasks.WaitSubscreenSubTask(subscreen: "Chests"); } }
    task Link { group consecutive { Game.Tasks.OpenDeepLinkSubTask(); } }
    task Rate { group consecutive { Game.Tasks.ShowInternalRatePopupSubTask(promptId: "after-win"); } }
    task Drag { params { object system; } group consecutive {
        Game.Tasks.SetPixelDragThresholdSubTask(reset: true, eventSystem: system);
        Game.Tasks.SetPixelDragThresholdSubTask(eventSystem: system); } }
    task DragNoOutput { group consecutive { Game.Tasks.SetPixelDragThresholdSubTask(reset: true); } }
)TASKS";

// Stands in for the component that holds the drag threshold. It writes both calls into one list,
// so that their order can be checked as well as their number.
class RecordingThreshold : public Engine::Behaviour, public Game::Tasks::IPixelDragThreshold
{
public:
    void SetPrevPixelDragThreshold() override { calls.push_back("prev"); }
    void ResetPixelDragThreshold() override { calls.push_back("reset"); }
    std::vector<std::string> calls;
};

class ScreenSubTasksTest : public GameFixture
{
protected:
    // The base fixture comes first, and the interface must exist before popups and screens can be
    // registered with it. NoSuchPopup is left unregistered on purpose, for the case of a popup
    // without a template.
    void SetUp() override
    {
        GameFixture::SetUp();
        ui = MakeInterface();
        RegisterPopup("InfoPopup");
        RegisterPopup("DialoguePopup");
        RegisterScreen<FakeMainScreen>("MainScreen");
        RegisterScreen<OtherScreen>("OtherScreen");
        Engine::SceneObject::Create("Input")->AddComponent<Game::Inputs::InputManager>();
        Load(kTasks);
        Step();
    }
    // Returns null when the shown screen is not a FakeMainScreen. The step gives the screen a
    // frame before a test uses it.
    FakeMainScreen* ShowMain()
    {
        auto* screen = dynamic_cast<FakeMainScreen*>(ui->ShowScreen("MainScreen"));
        Step();
        return screen;
    }
    // Takes the last active popup as the top one and gives null when there is none or when it is
    // of another type. Tests call it again after each change, since the top popup is then a
    // different object.
    PlainPopup* TopPopup() const
    {
        auto popups = ui->ActivePopups();
        return popups.empty() ? nullptr : dynamic_cast<PlainPopup*>(popups.back());
    }
    Corvane::UI::UIManager* ui = nullptr;
};

TEST_F(ScreenSubTasksTest, ShowPopupWaitsForItsClosingWhenAsked)
{
    // Without waiting the next step comes one frame later.
    auto plain = Run("Show");
    EXPECT_TRUE(plain->Running());
    Step();
    EXPECT_TRUE(plain->Succeeded());

    auto waiting = Run("Show", {{"wait", true}});
    Step(3);
    EXPECT_TRUE(waiting->Running());
    // Closed by another task's close-all: the wait ends on the next step.
    Run("CloseAll");
    // The waiting task is not touched itself: it has to notice that its popup was closed from
    // elsewhere.
    Step(3);
    EXPECT_TRUE(waiting->Succeeded());

    // A popup with no template neither opens nor queues: the wait does not last for ever.
    auto missing = Run("Show", {{"popup", "NoSuchPopup"}, {"wait", true}});
    Step(2);
    EXPECT_TRUE(missing->Succeeded());
}

TEST_F(ScreenSubTasksTest, DialogueTextsFromTidsOrGroups)
{
    // No dialogId is given here. The text ids are split at the bar into tid_hello and tid_bye, and
    // the dialogue id comes out as hello, which is the first text id without its tid_ prefix.
    auto status = Run("Dialog", {{"tids", "tid_hello|tid_bye"}});
    EXPECT_TRUE(status->Succeeded());
    Step();
    auto* popup = TopPopup();
    ASSERT_NE(popup, nullptr);
    auto parameters = std::dynamic_pointer_cast<Game::Tasks::Popups::DialoguePopupParameters>(popup->received);
    ASSERT_TRUE(parameters);
    EXPECT_EQ(parameters->tids, (std::vector<std::string>{"tid_hello", "tid_bye"}));
    EXPECT_EQ(parameters->dialogueId, "hello");
    EXPECT_EQ(parameters->dialogueType, "Guide");

    // Neither id nor texts: logged, shown with one empty text id.
    ui->CloseAllPopups();
    // The closed popup gets two frames to go away, so that the next TopPopup result belongs to the
    // next dialogue.
    Step(2);
    Run("Dialog");
    Step();
    EXPECT_NE(Errors().find("Needs dialogId or dialogTids parameter not null"), std::string::npos);
    ASSERT_NE(TopPopup(), nullptr);

    // Waiting for the dialogue while it waits in the queue behind another popup.
    ui->CloseAllPopups();
    Step(2);
    ui->ShowPopup("InfoPopup", std::make_shared<Corvane::UI::UIPopupParameters>(),
                  Corvane::UI::UIPopupShowMode::KeepPrevious);
    Step();
    auto queued = Run("Dialog", {{"tids", "tid_a"}, {"wait", true}});
    Step(3);
    EXPECT_TRUE(queued->Running());
    // This closes InfoPopup, which was in front. The dialogue then takes its place, and the task
    // must go on waiting, because what closed was not its own popup.
    TopPopup()->ClosePopup(UIPopupResult::Ok);
    Step(3);
    EXPECT_TRUE(queued->Running());
    // Now the top popup is the dialogue itself, so this closing is the one that ends the wait.
    TopPopup()->ClosePopup(UIPopupResult::Ok);
    Step(3);
    EXPECT_TRUE(queued->Succeeded());
}

TEST_F(ScreenSubTasksTest, WaitPopupOpenCountsOnlyPopupsShownAfterItStarts)
{
    ui->ShowPopup("InfoPopup", std::make_shared<Corvane::UI::UIPopupParameters>(),
                  Corvane::UI::UIPopupShowMode::KeepPrevious);
    Step();
    auto status = Run("WaitOpen");
    // An InfoPopup is already open at this point, yet two frames pass without ending the wait.
    Step(2);
    EXPECT_TRUE(status->Running());
    ui->ShowPopup("InfoPopup", std::make_shared<Corvane::UI::UIPopupParameters>(),
                  Corvane::UI::UIPopupShowMode::KeepPrevious);
    Step();
    EXPECT_TRUE(status->Succeeded());
    // The name is compared exactly.
    auto other = Run("WaitOpen", {{"popup", "infopopup(Clone)"}});
    ui->ShowPopup("InfoPopup", std::make_shared<Corvane::UI::UIPopupParameters>(),
                  Corvane::UI::UIPopupShowMode::KeepPrevious);
    Step();
    EXPECT_TRUE(other->Running());
    // This task never saw its name, so it has to be cancelled here; otherwise its listener would
    // still be counted at the end of the test.
    other->Cancel();
    // Cancelled, it stops listening.
    auto cancelled = Run("WaitOpen");
    cancelled->Cancel();
    EXPECT_EQ(ui->OnShowPopup.Count(), 0u);
}

TEST_F(ScreenSubTasksTest, AtOnceStepsRunInOneFrameAndButtonsChange)
{
    auto* screen = ShowMain();
    ASSERT_NE(screen, nullptr);
    auto status = Run("Three");
    // No frame was stepped since the start, so success here means that the three steps ran within
    // the starting call.
    EXPECT_TRUE(status->Succeeded());
    EXPECT_TRUE(Game::Inputs::InputManager::Instance()->InputEnabled());
    EXPECT_FALSE(screen->gameObject().FindChild("Play")->activeSelf());
    EXPECT_FALSE(screen->gameObject().FindChild("Shop")->activeSelf());
    // The list "Play,,Shop" splits into Play, an empty id and Shop. The empty id is logged as
    // missing, and Shop is still hidden after it.
    EXPECT_NE(Errors().find("Missing button id "), std::string::npos);
    EXPECT_NE(Errors().find("Missing UIGroup Nope"), std::string::npos);

    // Only visible is bound; interactable stays without a value and no button list is given, yet
    // Play is shown again.
    Run("Buttons", {{"visible", true}});
    EXPECT_TRUE(screen->gameObject().FindChild("Play")->activeSelf());
}

TEST_F(ScreenSubTasksTest, MainScreenCalls)
{
    auto* screen = ShowMain();
    EXPECT_TRUE(Run("Main")->Succeeded());
    // The counter text "Chest,inventory" leaves a single entry, RefreshChest: the lower-case
    // second name adds no call. The last entry comes from the step that sets pause.
    EXPECT_EQ(screen->calls,
              (std::vector<std::string>{"CloseSubScreens", "SlideOff", "RefreshChest", "PauseNotifications"}));
    // Without a main screen they do nothing.
    ui->ShowScreen("OtherScreen");
    Step();
    EXPECT_TRUE(Run("Main")->Succeeded());
}

TEST_F(ScreenSubTasksTest, SubScreenWaitAndDeepLink)
{
    auto* screen = ShowMain();
    auto wait = Run("WaitSub");
    Step();
    EXPECT_TRUE(wait->Running());
    // The link named Capsules makes the main screen open its Chests sub screen, which is the one
    // WaitSub waits for. The link is cleared at once, while the wait ends a frame later.
    notifications->link = "Capsules";
    EXPECT_TRUE(Run("Link")->Succeeded());
    EXPECT_EQ(notifications->link, "");
    Step();
    EXPECT_TRUE(wait->Succeeded());
    // A second run of the cached task waits again.
    auto again = Run("WaitSub");
    Step(2);
    EXPECT_TRUE(again->Running());
    again->Cancel();
    // Neither the finished wait nor the cancelled one may leave a listener on the screen's event.
    EXPECT_EQ(screen->OnShowSubScreen.Count(), 0u);

    // Another link, or another screen: nothing opens, the link is cleared all the same.
    notifications->link = "Shop";
    Run("Link");
    EXPECT_EQ(notifications->link, "");
    // The one OpenChests call is from the Capsules link earlier; the Shop link added none.
    EXPECT_EQ(std::count(screen->calls.begin(), screen->calls.end(), "OpenChests"), 1);
    ui->ShowScreen("OtherScreen");
    Step();
    notifications->link = "Capsules";
    Run("Link");
    EXPECT_EQ(notifications->link, "");

    // No main screen to wait on: logged, and the step ends.
    auto none = Run("WaitSub");
    // Success is read without a step, so the missing screen ends the wait in the starting call.
    EXPECT_TRUE(none->Succeeded());
    EXPECT_NE(Errors().find("no main screen"), std::string::npos);
}

TEST_F(ScreenSubTasksTest, BlockersAndRatePrompt)
{
    auto status = Run("Blocker");
    // The parameter made is an output: the subtask writes the new blocker into it, and the test
    // reads it back from the finished status.
    auto* blocker = dynamic_cast<Engine::SceneObject*>(Param(status, "made").AsEngineObject());
    ASSERT_NE(blocker, nullptr);
    EXPECT_EQ(blocker->name(), "BlockerTask");
    EXPECT_EQ(blocker->GetComponent<Engine::UI::BoxCollider2D>()->size, glm::vec2(1080, 1920));
    // Addresses are compared, so the blocker must hang directly under the popups container and not
    // deeper.
    EXPECT_EQ(&blocker->transform().parent()->gameObject(), &ui->PopupsContainer()->gameObject());
    auto* blocker3d = Engine::SceneObject::Find("BlockerTask3D");
    ASSERT_NE(blocker3d, nullptr);
    EXPECT_EQ(blocker3d->GetComponent<Engine::BoxCollider>()->size(), glm::vec3(1080, 1080, 1));
    // Each run makes a new pair.
    const int before = ui->PopupsContainer()->childCount();
    Run("Blocker");
    // One run adds two children to the container, the flat blocker and the 3D one. Existing
    // blockers are not reused.
    EXPECT_EQ(ui->PopupsContainer()->childCount(), before + 2);

    std::vector<std::string> prompts;
    Game::Tasks::GameServices::showInternalRatePopup = [&prompts](const std::string& id) { prompts.push_back(id); };
    EXPECT_TRUE(Run("Rate")->Succeeded());
    EXPECT_EQ(prompts, (std::vector<std::string>{"after-win"}));
}

TEST_F(ScreenSubTasksTest, DragThresholdIsPutBackAndAppliedAgain)
{
    auto* threshold = Engine::SceneObject::Find("EventSystem")->AddComponent<RecordingThreshold>();
    auto status = Run("Drag");
    EXPECT_TRUE(status->Succeeded()) << status->ErrorMsg;
    EXPECT_EQ(Param(status, "system").AsEngineObject(), threshold);
    // The first step of Drag has reset set and gives "prev"; it also writes the component it found
    // to system. The second step has no reset and gives "reset" on that component.
    EXPECT_EQ(threshold->calls, (std::vector<std::string>{"prev", "reset"}));
    // Without the output bound: the threshold is put back, then the engine's missing-parameter error.
    auto unbound = Run("DragNoOutput");
    EXPECT_TRUE(unbound->Failed());
    // The third entry shows that the threshold was already put back when the unbound output made
    // the task fail.
    EXPECT_EQ(threshold->calls.size(), 3u);
}

} // namespace
