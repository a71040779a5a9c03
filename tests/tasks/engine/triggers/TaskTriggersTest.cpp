/*
 * Drives triggers from their xml to the finished task. A screen or popup event makes the service
 * look for available triggers, and the manager starts the task of the first one. When that task
 * ends, the manager counts the run and checks again, so a single event can lead to a chain of
 * tasks; meanwhile the service ignores events. A typical test calls Triggers, then Manager so that
 * somebody listens, then ShowScreen, and reads the started names from the log.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/EngineTypes.h"
#include "foundation/core/SessionFlags.h"
#include "foundation/xml/XmlAttribute.h"
#include "tasks/engine/locks/LockService.h"
#include "tasks/engine/locks/LockSettings.h"
#include "tasks/engine/locks/TaskTriggerIdUnlockChecker.h"
#include "tasks/engine/runtime/TaskParameter.h"
#include "tasks/engine/triggers/ScreenEvents.h"
#include "tasks/engine/triggers/TaskTriggerTypes.h"
#include "tasks/engine/triggers/TaskTriggersManager.h"
#include "tasks/engine/triggers/TaskTriggersSettings.h"
#include "tasks/engine/triggers/TaskTriggersSettingsParser.h"
#include "tasks/engine/triggers/UIManagerScreenEvents.h"
#include "tests/tasks/engine/support/TaskTest.h"
#include "tests/tasks/engine/support/TriggerState.h"

using namespace Corvane::TaskTriggers;
using Corvane::Locks::LockService;
using Corvane::Locks::LockSettings;
using Corvane::Tasks::Value;
using Corvane::Tasks::Testing::Journal;
using Corvane::Utils::SessionFlags;

namespace {

// The game's manager: it runs the triggered tasks.
class RunningTriggersManager : public TaskTriggersManager
{
public:
    using TaskTriggersManager::Initialize;
    // Takes the service installed at this moment, so a test that swaps the service must do it
    // before the manager exists. This override would hide the overload with a service argument,
    // which the using line brings back.
    void Initialize() override { Initialize(TaskTriggersService::SharedInstance()); }
    // This answer is what lets triggered tasks run; the plain TaskTriggersManager only hears about
    // them.
    bool SkipTaskTriggers() const override { return false; }
    const Corvane::Tasks::TaskStatusPtr& CurrentTask() const { return currentTask; }
};

// A service whose run counts live in memory, as a game's may.
class MemoryTriggersService : public TaskTriggersService
{
public:
    // Reading and writing are replaced together, so a count written here is found again and never
    // reaches the player preferences.
    int GetInt(const std::string& key, int defaultValue) override
    {
        auto it = counts.find(key);
        return it == counts.end() ? defaultValue : it->second;
    }
    void SetInt(const std::string& key, int value) override { counts[key] = value; }
    std::map<std::string, int> counts;
};

// Holds when the checked event is the text it names.
class EventIsDefinition : public Corvane::Locks::IUnlockDefinition
{
public:
    explicit EventIsDefinition(std::string text) : text(std::move(text)) {}
    std::string Name() const override { return "eventIs"; }
    std::string ParamsStr() const override { return text; }
    std::string text;
};
class EventIsChecker : public Corvane::Locks::UnlockChecker<EventIsDefinition>
{
public:
    using UnlockChecker<EventIsDefinition>::CheckCondition;
    bool CheckCondition(const EventIsDefinition& definition, Corvane::Locks::IOperationContext* context) override
    {
        // Without a context or an event the condition does not hold. The key is tested first, so
        // Get is only called for a value that exists.
        return context && context->ContainsKey("event") && context->Get<std::string>("event") == definition.text;
    }
};

class TaskTriggersTest : public Corvane::Tasks::Testing::TaskTest
{
protected:
    void SetUp() override
    {
        TaskTest::SetUp();
        Corvane::TaskTriggers::Testing::RegisterTriggerTypes();
        // Clearing also removes all lock checkers, so it has to come before the checker is added.
        Corvane::TaskTriggers::Testing::ClearTriggerState();
        LockService::Instance().AddChecker("taskTriggerId",
                                           std::make_shared<Corvane::Locks::TaskTriggerIdUnlockChecker>());
        // Run counts are kept in the preferences; one left by another test would stop an only-once
        // trigger from starting.
        Engine::PlayerPrefs::DeleteAll();
        Load(R"(
            task Echo { params { object eventArgs; } group consecutive { Test.Scripted(name: "echo", yields: 1); } }
            task High { group consecutive { Test.Scripted(name: "high", yields: 1); } }
            task Mid { group consecutive { Test.Scripted(name: "mid", yields: 1); } }
            task Low { group consecutive { Test.Scripted(name: "low", yields: 1); } }
            task Long { group consecutive { Test.Scripted(name: "long", yields: 5); } }
            task Quick { group consecutive { Test.Scripted(name: "quick"); } }
        )");
        service = std::make_shared<TaskTriggersService>();
        TaskTriggersService::SetInstance(service);
        service->Init();
    }
    void TearDown() override
    {
        TaskTriggersService::SetInstance(nullptr);
        Corvane::TaskTriggers::Testing::ClearTriggerState();
        TaskTest::TearDown();
    }

    // Adds to the triggers already defined: a second call in the same test leaves the earlier ones
    // in place.
    void Triggers(const std::string& xml)
    {
        SetResourceText("Data/task-triggers-config", "<config><taskTriggers>" + xml + "</taskTriggers></config>");
        TaskTriggersSettingsParser<Corvane::Locks::MultipleUnlockDto> parser("Data/task-triggers-config");
        parser.ParseNow();
    }
    // Creates the manager at the first call. Tests call it on a line of its own for that effect,
    // since events sent earlier would find no listener.
    RunningTriggersManager* Manager()
    {
        if (!triggers) {
            triggers = Engine::SceneObject::Create("TaskTriggersManager")->AddComponent<RunningTriggersManager>();
        }
        return triggers;
    }
    static void ShowScreen(const std::string& name)
    {
        ScreenEvents::Instance()->OnShowScreen().Invoke(nullptr, Value(name));
    }
    static void ShowPopup(const std::string& name)
    {
        ScreenEvents::Instance()->OnShowPopup().Invoke(nullptr, Value(name));
    }
    int Runs(const std::string& name) { return service->GetTaskTriggersTimesCompleted(name); }
    // The triggers started so far, from the log.
    std::vector<std::string> Started()
    {
        // The log is kept for the whole test, so the list grows over all events and holds the
        // names in starting order.
        std::vector<std::string> out;
        for (const auto& e : log().Lines()) {
            const std::string prefix = "Start controlled task: ";
            if (e.message.rfind(prefix, 0) == 0) {
                out.push_back(e.message.substr(prefix.size()));
            }
        }
        return out;
    }
    // Runs frames until the manager is idle (at most the given number).
    void StepUntilIdle(int frames = 30)
    {
        // The limit matters for repeatable triggers, which may start again after each run and
        // never leave the manager idle.
        for (int i = 0; i < frames && Manager()->IsExecutingTask(); ++i) {
            Step();
        }
    }

    std::shared_ptr<TaskTriggersService> service;
    RunningTriggersManager* triggers = nullptr;
};

using Strings = std::vector<std::string>;

TEST_F(TaskTriggersTest, NothingAvailableStartsNothing)
{
    // A lock without conditions never opens, and the flag "x" of the other one is not set.
    Triggers(R"(<taskTrigger name="closed" taskName="High"><lock/></taskTrigger>
                <taskTrigger name="flagged" taskName="High"><lock><sessionFlags key="x" value="true"/></lock></taskTrigger>)");
    Manager();
    bool raised = false;
    // Declared after the variable it writes to, so the handler is removed before that variable
    // goes away.
    Engine::Subscription watch(service->TaskTriggerAvailable,
                               [&](TaskTriggersService&, const TaskTiggersServiceEventArgsPtr&) { raised = true; });
    ShowScreen("MainScreen");
    ShowPopup("Popup(Clone)");
    Manager()->CheckTriggers();
    EXPECT_FALSE(raised);
    EXPECT_FALSE(Manager()->IsExecutingTask());
    EXPECT_EQ(Manager()->GetCurrentTaskTriggerName(), "");
    EXPECT_TRUE(Journal().empty());
}

TEST_F(TaskTriggersTest, HigherPriorityRunsFirstThenTheNextCheckRunsTheRest)
{
    // "low" stands first in the file but has the lowest priority; "high" and "mid" share 5 and
    // keep their file order.
    Triggers(R"(<taskTrigger name="low" taskName="Low"/>
                <taskTrigger name="high" taskName="High" priority="5"/>
                <taskTrigger name="mid" taskName="Mid" priority="5"/>)");
    Manager();
    ShowScreen("MainScreen");
    EXPECT_EQ(Manager()->GetCurrentTaskTriggerName(), "high");
    EXPECT_TRUE(service->IgnoreEvents());
    StepUntilIdle();
    // There was one screen event only: "mid" and "low" come from the checks that follow each
    // finished run.
    EXPECT_EQ(Started(), (Strings{"high", "mid", "low"}));
    EXPECT_EQ(Runs("high"), 1);
    EXPECT_EQ(Runs("mid"), 1);
    EXPECT_EQ(Runs("low"), 1);
    EXPECT_FALSE(service->IgnoreEvents());
    EXPECT_TRUE(log().Contains("End controlled task: low"));
}

TEST_F(TaskTriggersTest, EqualPrioritiesKeepTheirFileOrder)
{
    // Enough equal entries that an unstable sort would mix them.
    std::string xml;
    Strings expected;
    for (int i = 0; i < 40; ++i) {
        const std::string name = "t" + std::to_string(i);
        // Each third entry gets priority 1, so t0, t3 up to t39, 14 in all, must come before the
        // other 26, both parts in file order.
        const int priority = i % 3 == 0 ? 1 : 0;
        xml += "<taskTrigger name=\"" + name + "\" taskName=\"Low\" priority=\"" + std::to_string(priority) + "\"/>";
    }
    for (int i = 0; i < 40; i += 3) {
        expected.push_back("t" + std::to_string(i));
    }
    for (int i = 0; i < 40; ++i) {
        if (i % 3 != 0) {
            expected.push_back("t" + std::to_string(i));
        }
    }
    Triggers(xml);
    Strings order;
    // Asks the service directly with an empty event; nothing is started by this.
    for (const auto& t : service->GetAvailableTaskTriggers(Value())) {
        order.push_back(t->Name());
    }
    EXPECT_EQ(order, expected);
}

TEST_F(TaskTriggersTest, AnOnlyOnceTriggerRunsOncePerPlayer)
{
    // No onlyOnce is given, so the trigger runs once by default.
    Triggers(R"(<taskTrigger name="intro" taskName="High"/>)");
    Manager();
    ShowScreen("MainScreen");
    StepUntilIdle();
    EXPECT_EQ(Runs("intro"), 1);
    // The count is stored under "taskTrigger-" followed by the trigger's name.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("taskTrigger-intro", 0), 1);
    EXPECT_FALSE(service->IsFirstRun("intro"));
    ShowScreen("MainScreen");
    Step(3);
    EXPECT_EQ(Started(), Strings{"intro"});
    // The count survives a new process.
    Engine::PlayerPrefs::Reload();
    EXPECT_EQ(Runs("intro"), 1);
}

TEST_F(TaskTriggersTest, ARepeatableTriggerRunsWhileItsLockHolds)
{
    Triggers(R"(<taskTrigger name="again" taskName="High" onlyOnce="false">
                  <lock><sessionFlags key="again" value="true"/></lock></taskTrigger>)");
    Manager();
    // Setting a flag starts no check; the screen event below does.
    SessionFlags::SetFlag("again", true);
    ShowScreen("MainScreen");
    // Each run lasts two steps, so these frames hold at least two runs. The test does not depend
    // on the exact number.
    Step(4);
    EXPECT_GE(Runs("again"), 2);
    // The run in progress still ends and is counted, but the check after it finds the lock closed.
    SessionFlags::SetFlag("again", false);
    StepUntilIdle();
    const int runs = Runs("again");
    Step(5);
    ShowScreen("MainScreen");
    EXPECT_EQ(Runs("again"), runs);
    EXPECT_FALSE(Manager()->IsExecutingTask());
}

TEST_F(TaskTriggersTest, ARepeatableTaskEndingInItsFirstStepRunsOncePerFrame)
{
    Triggers(R"(<taskTrigger name="quick" taskName="Quick" onlyOnce="false"/>)");
    Manager();
    ShowScreen("MainScreen");
    // Counted at once; the next check waits for the next frame instead of starting it again inside this one.
    EXPECT_EQ(Runs("quick"), 1);
    EXPECT_FALSE(Manager()->IsExecutingTask());
    EXPECT_FALSE(service->IgnoreEvents());
    Step();
    EXPECT_EQ(Runs("quick"), 2);
    Step(3);
    EXPECT_EQ(Runs("quick"), 5);
}

TEST_F(TaskTriggersTest, AnOnlyOnceTaskEndingInItsFirstStepLetsTheNextTriggerRunInTheSameFrame)
{
    Triggers(R"(<taskTrigger name="quick" taskName="Quick" priority="2"/><taskTrigger name="low" taskName="Low"/>)");
    Manager();
    ShowScreen("MainScreen");
    EXPECT_EQ(Runs("quick"), 1);
    // "quick" is used up after its run and cannot come round again, so the next check need not
    // wait for a frame and "low" starts within the same event.
    EXPECT_EQ(Started(), (Strings{"quick", "low"}));
    Step();
    EXPECT_EQ(Started(), (Strings{"quick", "low"}));
}

TEST_F(TaskTriggersTest, AScreenShownWhileATriggeredTaskRunsIsNotRemembered)
{
    // "later" starts out locked, so only "long" answers the first screen.
    Triggers(R"(<taskTrigger name="long" taskName="Long" priority="1"/>
                <taskTrigger name="later" taskName="Low"><lock><sessionFlags key="later" value="true"/></lock></taskTrigger>)");
    Manager();
    ShowScreen("MainScreen");
    ASSERT_EQ(Manager()->GetCurrentTaskTriggerName(), "long");
    SessionFlags::SetFlag("later", true);
    // The lock is open now, but the service ignores events during the run and keeps no note of
    // this popup.
    ShowPopup("Popup(Clone)");
    Step();
    EXPECT_EQ(Manager()->GetCurrentTaskTriggerName(), "long");
    // Closed again before the long task ends: nothing of that popup is left over.
    SessionFlags::SetFlag("later", false);
    StepUntilIdle();
    EXPECT_EQ(Started(), Strings{"long"});
    // Open at the end of the task: the check that follows it starts it.
    Triggers(R"(<taskTrigger name="long2" taskName="Long" priority="1"/>)");
    ShowScreen("MainScreen");
    // Opened only after "long2" has started, so the event itself cannot have started "later".
    SessionFlags::SetFlag("later", true);
    StepUntilIdle();
    EXPECT_EQ(Started(), (Strings{"long", "long2", "later"}));
}

TEST_F(TaskTriggersTest, PausedTriggersStartNothingAndResumeAloneChecksNothing)
{
    Triggers(R"(<taskTrigger name="intro" taskName="High"/>)");
    Manager();
    service->Pause();
    EXPECT_TRUE(service->IsPaused());
    // An event, the manager's own check and both checks of the service are tried in turn; a pause
    // has to stop each of them.
    ShowScreen("MainScreen");
    ShowPopup("Popup(Clone)");
    Manager()->CheckTriggers();
    service->CheckTriggers();
    service->CheckPendingTaskTriggers(Value());
    // Checks refused during the pause are not made up for, so nothing starts until the next
    // screen.
    service->Resume();
    Step(2);
    EXPECT_TRUE(Started().empty());
    ShowScreen("MainScreen");
    EXPECT_EQ(Started(), Strings{"intro"});
}

TEST_F(TaskTriggersTest, TheLibraryManagerChecksButNeverRuns)
{
    Triggers(R"(<taskTrigger name="intro" taskName="High"/>)");
    // The base class is given the service directly. It leaves the task alone, so nothing is
    // journalled or counted although the event was raised.
    auto* library = Engine::SceneObject::Create("Library")->AddComponent<TaskTriggersManager>();
    library->Initialize(service);
    int raised = 0;
    Engine::Subscription watch(service->TaskTriggerAvailable,
                               [&](TaskTriggersService&, const TaskTiggersServiceEventArgsPtr&) { ++raised; });
    ShowScreen("MainScreen");
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(library->IsExecutingTask());
    EXPECT_EQ(Runs("intro"), 0);
    EXPECT_TRUE(Journal().empty());
}

TEST_F(TaskTriggersTest, InstantMessagesStartOnlyWhenAskedAndOncePerEvent)
{
    Triggers(R"(<taskTrigger name="m1" taskName="High" ignorable="false"/>
                <taskTrigger name="m2" taskName="Low" ignorable="false" priority="3"/>
                <taskTrigger name="closed" taskName="Mid" ignorable="false"><lock/></taskTrigger>)");
    Manager();
    // With ignorable="false" a trigger is left out of the ordinary check, even with no lock in the
    // way.
    ShowScreen("MainScreen");
    Step();
    EXPECT_TRUE(Journal().empty());

    // Keeps the event object alive so that the same one can be delivered a second time below.
    TaskTiggersServiceEventArgsPtr seen;
    Engine::Subscription watch(service->InstantMessageAvailable,
                               [&](TaskTriggersService&, const TaskTiggersServiceEventArgsPtr& args) { seen = args; });
    service->TryExecuteNotIgnorableMessages(Value(std::string("evt")));
    ASSERT_TRUE(seen);
    // The closed one is filtered out and the rest are sorted by priority: "m2" with 3 comes before
    // "m1".
    ASSERT_EQ(seen->InstantMessages.size(), 2u);
    EXPECT_EQ(seen->InstantMessages[0]->Name(), "m2");
    EXPECT_TRUE(log().Contains("Execute Instant: Low"));
    EXPECT_TRUE(log().Contains("Execute Instant: High"));
    // Instant tasks do not occupy the manager, so ordinary events are still heard.
    EXPECT_FALSE(service->IgnoreEvents());
    EXPECT_FALSE(Manager()->IsExecutingTask());
    // The very same event object again is ignored.
    Manager()->OnInstantMessageAvailable(*service, seen);
    EXPECT_EQ(log().CountContaining("Execute Instant: Low"), 1);
    Step(3);
    // Instant runs are not counted either, so they do not use up an only-once trigger.
    EXPECT_EQ(Runs("m1"), 0);
    EXPECT_EQ(Runs("m2"), 0);
}

TEST_F(TaskTriggersTest, TheTaskReceivesTheEventOfItsCheck)
{
    Triggers(R"(<taskTrigger name="echo" taskName="Echo" onlyOnce="false"/>)");
    Manager();
    ShowScreen("MainScreen");
    ASSERT_TRUE(Manager()->CurrentTask());
    auto parameters = Manager()->CurrentTask()->Parameters();
    ASSERT_TRUE(parameters);
    // The value given to the screen event arrives in the task's "eventArgs" parameter.
    EXPECT_EQ(parameters->GetParameterValue<std::string>("eventArgs"), "MainScreen");
    // One frame ends the run, and the check after it starts the repeatable trigger again at once.
    StepUntilIdle(1);
    // The check after the run has no event.
    ASSERT_TRUE(Manager()->IsExecutingTask());
    EXPECT_TRUE(Manager()->CurrentTask()->Parameters()->GetParameter("eventArgs").Value().IsEmpty());
}

TEST_F(TaskTriggersTest, TheUIManagersShowEventsStartTriggers)
{
    Triggers(R"(<taskTrigger name="screen" taskName="Echo"/><taskTrigger name="popup" taskName="Echo"/>)");
    auto* ui = Engine::SceneObject::Create("UIManager")->AddComponent<Corvane::UI::UIManager>();
    // Init chooses the event source. The call in SetUp found no UI manager, so it is repeated now
    // that one exists.
    service->Init();
    EXPECT_TRUE(std::dynamic_pointer_cast<UIManagerScreenEvents>(service->ScreenEventsSource()));
    Manager();
    ui->OnShowScreen.Invoke(ui, Corvane::UI::Events::ShowScreenEventArgs{"MainScreen"});
    ASSERT_EQ(Manager()->GetCurrentTaskTriggerName(), "screen");
    // The task gets the typed arguments of the UI event as a shared pointer, not just the screen
    // name.
    auto shown = Manager()
                     ->CurrentTask()
                     ->Parameters()
                     ->GetParameterValue<std::shared_ptr<Corvane::UI::Events::ShowScreenEventArgs>>("eventArgs");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->ScreenName, "MainScreen");
    StepUntilIdle();
    // The check that follows the run started the other trigger; both are only-once, so a popup starts nothing.
    EXPECT_EQ(Started(), (Strings{"screen", "popup"}));
    ui->OnShowPopup.Invoke(ui, Corvane::UI::Events::ShowPopupEventArgs{"Popup(Clone)"});
    EXPECT_EQ(Started().size(), 2u);
    // A service that goes away leaves no handler on the UI manager.
    service->SetScreenEvents(ScreenEvents::Instance());
    // The UI manager still exists here, but Init must not attach to it again once another source
    // has been set.
    service->Init();
    EXPECT_TRUE(ui->OnShowScreen.Empty());
    EXPECT_TRUE(ui->OnShowPopup.Empty());
}

TEST_F(TaskTriggersTest, LocksSeeTheEventOfTheCheck)
{
    LockService::Instance().AddChecker("eventIs", std::make_shared<EventIsChecker>());
    Triggers(R"(<taskTrigger name="shop" taskName="High"/>)");
    // The lock is put together in code because EventIsDefinition is not registered as a type the
    // xml could name.
    TaskTriggersSettings::Instance().GetTaskTriggerDefinition("shop")->SetLock(
        std::make_shared<Corvane::Locks::Lock>());
    TaskTriggersSettings::Instance().GetTaskTriggerDefinition("shop")->Lock()->AddUnlockCondition(
        std::make_shared<EventIsDefinition>("ShopScreen"));
    Manager();
    ShowScreen("MainScreen");
    // This check carries no event, so the condition fails just as it does for the wrong screen.
    Manager()->CheckTriggers();
    EXPECT_TRUE(Started().empty());
    ShowScreen("ShopScreen");
    EXPECT_EQ(Started(), Strings{"shop"});
}

TEST_F(TaskTriggersTest, ATriggerWhoseTaskCannotStartLeavesTheManagerFree)
{
    // The higher priority puts the broken trigger first in each check, as long as its flag is set.
    Triggers(R"(<taskTrigger name="broken" taskName="NoSuchTask" priority="1">
                  <lock><sessionFlags key="broken" value="true"/></lock></taskTrigger>
                <taskTrigger name="fine" taskName="High"/>)");
    Manager();
    SessionFlags::SetFlag("broken", true);
    EXPECT_NO_THROW(ShowScreen("MainScreen"));
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "Could not start controlled task broken"));
    EXPECT_TRUE(log().Contains("No TaskDefinition with the name [NoSuchTask]"));
    // The failed start ends the check: "fine" is not tried in its place.
    EXPECT_FALSE(Manager()->IsExecutingTask());
    EXPECT_FALSE(service->IgnoreEvents());
    EXPECT_EQ(Runs("broken"), 0);
    // A failed start is not counted, so the trigger stays available and would be chosen again.
    // Closing its lock lets "fine" have its turn.
    SessionFlags::SetFlag("broken", false);
    ShowScreen("MainScreen");
    EXPECT_EQ(Manager()->GetCurrentTaskTriggerName(), "fine");
}

TEST_F(TaskTriggersTest, ARunCancelledByARestartIsNotCounted)
{
    Triggers(R"(<taskTrigger name="tutorial" taskName="Long"/>)");
    Manager();
    ShowScreen("MainScreen");
    ASSERT_EQ(Manager()->GetCurrentTaskTriggerName(), "tutorial");
    // The game restarting itself: triggers paused, every task cancelled.
    service->Pause();
    manager->ClearAllTasks();
    // The manager notices the end of its task in the next frame and then frees itself and the
    // service.
    Step();
    EXPECT_FALSE(Manager()->IsExecutingTask());
    EXPECT_FALSE(service->IgnoreEvents());
    EXPECT_EQ(Runs("tutorial"), 0);
    EXPECT_TRUE(log().Contains("End controlled task: tutorial"));
    // Still paused, so no check follows the broken-off run.
    Step(2);
    EXPECT_EQ(Started(), Strings{"tutorial"});
    // After the restart the tutorial starts again.
    service->Resume();
    ShowScreen("MainScreen");
    EXPECT_EQ(Started(), (Strings{"tutorial", "tutorial"}));
    StepUntilIdle();
    EXPECT_EQ(Runs("tutorial"), 1);
}

TEST_F(TaskTriggersTest, ARestartResumedBeforeTheManagerLooksStillDoesNotCount)
{
    Triggers(R"(<taskTrigger name="tutorial" taskName="Long"/>)");
    Manager();
    ShowScreen("MainScreen");
    service->Pause();
    manager->ClearAllTasks();
    // Triggers are no longer paused when the manager looks in the next step, so the pause at the
    // moment of cancelling must have been remembered.
    service->Resume();
    Step();
    EXPECT_EQ(Runs("tutorial"), 0);
    // Free again, and the check after the run starts the tutorial anew.
    EXPECT_EQ(Started(), (Strings{"tutorial", "tutorial"}));
}

TEST_F(TaskTriggersTest, ARunCancelledOtherwiseIsCounted)
{
    Triggers(R"(<taskTrigger name="tutorial" taskName="Long"/>)");
    Manager();
    ShowScreen("MainScreen");
    ASSERT_TRUE(Manager()->CurrentTask());
    // Cancelled with no pause around it: the run counts as done, which uses up the only-once
    // trigger, and nothing starts after it.
    Manager()->CurrentTask()->Cancel();
    Step();
    EXPECT_EQ(Runs("tutorial"), 1);
    EXPECT_FALSE(Manager()->IsExecutingTask());
}

TEST_F(TaskTriggersTest, ARunCountChangedByTheGameChecksAgain)
{
    // Opens when the count of "first" is exactly 1. No trigger of that name is defined; the count
    // is kept by name alone.
    Triggers(R"(<taskTrigger name="second" taskName="High">
                  <lock><taskTriggerId id="first" equals="1"/></lock></taskTrigger>)");
    Manager();
    ShowScreen("MainScreen");
    EXPECT_TRUE(Started().empty());
    // Raising the count makes the service check by itself, with no screen event.
    service->MarkTaskTriggerAsCompleted("first");
    EXPECT_EQ(Started(), Strings{"second"});
}

TEST_F(TaskTriggersTest, RunCountsGoThroughTheServicesStore)
{
    auto memory = std::make_shared<MemoryTriggersService>();
    // The store has to be swapped before Manager() is called, or the manager would listen to the
    // old service. The fixture's own pointer follows, so that Runs asks the new one.
    TaskTriggersService::SetInstance(memory);
    service = memory;
    memory->Init();
    Triggers(R"(<taskTrigger name="intro" taskName="High"/>)");
    Manager();
    ShowScreen("MainScreen");
    StepUntilIdle();
    EXPECT_EQ(memory->counts["taskTrigger-intro"], 1);
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("taskTrigger-intro"));
    // The only-once rule reads the count from memory too, so the second screen starts nothing.
    ShowScreen("MainScreen");
    EXPECT_EQ(Started(), Strings{"intro"});
}

TEST_F(TaskTriggersTest, TheServiceIsInstalledOrMadeOnFirstUse)
{
    TaskTriggersService::SetInstance(nullptr);
    // With nothing installed the service is created here, and later calls return the same object
    // until SetInstance replaces it.
    TaskTriggersService& made = TaskTriggersService::Instance();
    EXPECT_EQ(&made, &TaskTriggersService::Instance());
    auto installed = std::make_shared<MemoryTriggersService>();
    TaskTriggersService::SetInstance(installed);
    EXPECT_EQ(&TaskTriggersService::Instance(), installed.get());
}

TEST_F(TaskTriggersTest, ADestroyedManagerLeavesTheServiceFree)
{
    Triggers(R"(<taskTrigger name="long" taskName="Long"/>)");
    Manager();
    ShowScreen("MainScreen");
    ASSERT_TRUE(service->IgnoreEvents());
    Engine::Object::Destroy(&Manager()->gameObject());
    // The destruction is carried out during this step, and with it the manager lets go of the
    // service.
    Step();
    // Forgets the dead object, which Manager() would otherwise hand out again.
    triggers = nullptr;
    EXPECT_FALSE(service->IgnoreEvents());
    // No handler of the destroyed manager is left on the service.
    EXPECT_TRUE(service->TaskTriggerAvailable.Empty());
    EXPECT_NO_THROW(ShowScreen("MainScreen"));
}

} // namespace
