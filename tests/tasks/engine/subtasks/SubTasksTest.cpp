/*
 * Runs small tasks, parsed from one configuration text, and checks iterators, groups, includes,
 * state checks and automation mainly by what their subtasks wrote into the shared journal. Run
 * already performs the first step of a task, so expectations right after it describe that step,
 * and Step or StepSeconds advance the rest. The journal, the script of check answers and the
 * installed check services are static state. They are reset before each test, so a test that
 * starts several tasks has to clear the journal between them itself.
 */
#include <gtest/gtest.h>

#include "tasks/engine/runtime/TaskContainer.h"
#include "tasks/engine/subtasks/AbstractSubTaskGroup.h"
#include "tasks/engine/subtasks/IncludeSubTask.h"
#include "tests/tasks/engine/support/TaskTest.h"

using namespace Corvane::Tasks;
using Testing::Journal;
using Testing::JournalText;

namespace {

class SubTasksTest : public Testing::TaskTest
{
protected:
    void SetUp() override
    {
        TaskTest::SetUp();
        services = std::make_shared<Testing::TestCheckServices>();
        // The subtask class holds the services statically, while the fixture keeps its own pointer
        // to the same object so that a test can flip the skip switch and read the popups.
        AbstractMelkoCheckStateSubTask::SetServices(services);
        // "names" defaults to "items", so a run without names walks the "items" entry of p. Parent
        // starts with result 1 and Child writes 7, which makes a copied result distinguishable
        // from an untouched one.
        Load(R"(
            task Iterate {
                params { object p; string names = "items"; }
                group consecutive {
                    Corvane.Tasks.ConsecutiveIteratorSubTask(subTaskName: "Test.Scripted", iterators: names,
                                                             parameters: p);
                }
            }
            task IterateSide {
                params { object p; string names = "items"; }
                group consecutive {
                    Corvane.Tasks.ConcurrentIteratorSubTask(subTaskName: "Test.Scripted", iterators: names,
                                                            parameters: p);
                }
            }
            task IterateChecks {
                params { object p; }
                group consecutive {
                    Corvane.Tasks.ConcurrentIteratorSubTask(subTaskName: "Test.Check", iterators: "items",
                                                            parameters: p);
                }
            }
            task Child { params { int result = 0; int frames = 0; } group consecutive {
                Test.Scripted(name: "child", yields: frames);
                Test.SetValue(target: result, value: 7);
            } }
            task Parent {
                params { int result = 1; bool save = false; object status; int frames = 0; }
                group consecutive {
                    Corvane.Tasks.IncludeSubTask(taskName: "Child", result: result, saveResult: save,
                                                 taskStatus: status, frames: frames);
                }
            }
            task Check { group consecutive { Test.Check(); Test.Scripted(name: "after"); } }
            task Auto { params { bool on = true; } group consecutive { Test.Auto(enabled: on); Test.Scripted(name: "next"); } }
            task Skippy { group consecutive { Test.Scripted(name: "a", yields: 2); Test.Scripted(name: "b"); } }
            task SideSkip { group concurrent { Test.Scripted(name: "a", yields: 2); Test.Scripted(name: "b"); } }
        )");
    }

    // Builds the map passed as "p": iterators find their collections in it by name, and entries
    // they do not walk go to every generated subtask unchanged.
    static Value Params(std::initializer_list<std::pair<std::string, Value>> entries)
    {
        ValueMap map;
        for (const auto& [name, value] : entries) {
            map.Set(name, value);
        }
        return map;
    }

    std::shared_ptr<Testing::TestCheckServices> services;
};

TEST_F(SubTasksTest, IteratorsGenerateOneSubTaskPerElement)
{
    auto p = Params({{"name", ValueList{"a", "b", "c"}}, {"yields", 1}});
    // Only "name" is walked; "yields" stays a plain 1 for a, b and c, so each of them needs two
    // advances.
    auto consecutive = Run("Iterate", {{"p", p}, {"names", "name"}});
    EXPECT_EQ(JournalText(), "a:step1");
    // Step two gives a:step2, a:end and b:step1, and step three the same for b and c. Only c:step2
    // and c:end are then open.
    Step(2);
    EXPECT_TRUE(consecutive->Running());
    Step();
    // Each subtask's last advance shares a step with the next one's first: done in the fourth step.
    EXPECT_TRUE(consecutive->Succeeded());
    EXPECT_EQ(JournalText(), "a:step1 a:step2 a:end b:step1 b:step2 b:end c:step1 c:step2 c:end");

    Journal().clear();
    // All three start in the first step and, with one yield each, all end in the second.
    auto concurrent = Run("IterateSide", {{"p", p}, {"names", "name"}});
    EXPECT_EQ(JournalText(), "a:step1 b:step1 c:step1");
    Step();
    EXPECT_TRUE(concurrent->Succeeded());

    // An empty first collection generates nothing and ends at once.
    EXPECT_TRUE(Run("Iterate", {{"p", Params({{"items", ValueList{}}})}})->Succeeded());
}

TEST_F(SubTasksTest, IteratorsWalkSeveralCollectionsTogether)
{
    // Clears the journal first, so that each call is judged by its own entries alone.
    auto run = [&](ValueList ys, const std::string& names) {
        Journal().clear();
        return Run("IterateSide", {{"p", Params({{"name", ValueList{"x1", "x2", "x3"}}, {"yields", std::move(ys)}})},
                                   {"names", names}});
    };
    // The first collection sets the count: three names make three subtasks, and the fourth yields
    // value, 5, is never used. With 0 yields each subtask ends in the step that starts it.
    EXPECT_TRUE(run({0, 0, 0, 5}, "name,yields")->Succeeded());
    EXPECT_EQ(JournalText(), "x1:step1 x1:end x2:step1 x2:end x3:step1 x3:end");
    // A shorter second collection fails while generating the third subtask; nothing runs.
    auto shorter = run({0, 0}, "name,yields");
    EXPECT_TRUE(shorter->Failed());
    EXPECT_EQ(JournalText(), "");
    // The names are not trimmed.
    auto blank = run({0, 0, 0}, "name, yields");
    EXPECT_TRUE(blank->Failed());
    // Splitting "name, yields" at the comma leaves the second name with its leading space, and the
    // message quotes it that way.
    EXPECT_NE(blank->ErrorMsg.find("' yields'"), std::string::npos) << blank->ErrorMsg;
    // A text is a collection of its characters.
    Journal().clear();
    // "ab" gives the subtasks "a" and "b"; without a "yields" entry both end in their first
    // advance.
    EXPECT_TRUE(Run("IterateSide", {{"p", Params({{"name", "ab"}})}, {"names", "name"}})->Succeeded());
    EXPECT_EQ(JournalText(), "a:step1 a:end b:step1 b:end");
    // A class that is not registered.
    Load("task Bad { params { object p; } group consecutive { "
         "Corvane.Tasks.ConsecutiveIteratorSubTask(subTaskName: \"Nope\", iterators: \"i\", parameters: p); } }");
    // The failure is not thrown at the caller but comes back in the status, where ErrorMsg holds
    // it.
    auto bad = Run("Bad", {{"p", Params({{"i", ValueList{1}}})}});
    EXPECT_EQ(bad->ErrorMsg, "AbstractIteratorSubTask: type Nope not found.");
}

TEST_F(SubTasksTest, ConcurrentIteratorTellsEveryGeneratedSubTask)
{
    // Five yields keep both subtasks unfinished, so there is somebody left to hear the three
    // calls.
    auto status =
        Run("IterateSide", {{"p", Params({{"name", ValueList{"a", "b"}}, {"yields", 5}})}, {"names", "name"}});
    Journal().clear();
    status->Pause();
    status->Resume();
    status->Cancel();
    // Each call reaches the subtasks in the order they were generated, and reaches all of them
    // before the next call.
    EXPECT_EQ(JournalText(), "a:pause b:pause a:resume b:resume a:cancel b:cancel");
}

TEST_F(SubTasksTest, GroupsPassCancelAndSkip)
{
    // After the first step a is halfway and b has not begun, yet the skip must reach b as well.
    auto consecutive = Run("Skippy");
    Journal().clear();
    consecutive->Skip();
    EXPECT_EQ(JournalText(), "a:skip b:skip");
    EXPECT_TRUE(consecutive->Skipped());

    auto concurrent = Run("SideSkip");
    Journal().clear();
    concurrent->Skip();
    // Each child hears it once.
    EXPECT_EQ(JournalText(), "a:skip b:skip");

    auto side = Run("SideSkip");
    Journal().clear();
    side->Cancel();
    EXPECT_EQ(JournalText(), "a:cancel b:cancel");
}

TEST_F(SubTasksTest, IncludeRunsAnotherTaskAndCopiesResultsBack)
{
    // "frames" is how long the child keeps running after the first step, and "result" what Parent
    // must hold at the end: 7 if copied back, 1 if left alone.
    struct Case
    {
        TaskRecord record;
        int frames;
        int result;
    };
    const std::vector<Case> cases = {
        {{{"save", true}}, 0, 7},
        {{{"save", false}}, 0, 1},
        {{}, 0, 1},
        {{{"save", true}, {"frames", 5}}, 5, 7},
    };
    for (const auto& c : cases) {
        auto record = c.record;
        // Set on a copy because the cases are const; an entry the record already holds gets the
        // same value again.
        record.Set("frames", c.frames);
        auto status = Run("Parent", record);
        // The included task's status reaches the including task from the first step on.
        auto included = ValueAs<TaskStatusPtr>(status->Parameters()->GetParameter("status").Value());
        ASSERT_TRUE(included);
        // With 5 frames the child writes step1 during Run and step5 after four more steps, still
        // yielding. The fifth step brings step6, which exceeds the yields and ends it.
        if (c.frames > 0) {
            Step(c.frames - 1);
            EXPECT_TRUE(included->Running());
            EXPECT_TRUE(status->Running());
            Step();
        }
        // The include ends in the step in which it first sees its task ended.
        EXPECT_TRUE(included->Succeeded());
        EXPECT_TRUE(status->Succeeded());
        EXPECT_EQ(status->Parameters()->GetParameterValue<int>("result"), c.result);
    }
}

TEST_F(SubTasksTest, CancellingTheIncludingTaskCancelsTheIncludedOne)
{
    // Ten frames keep the child running, so its end can only come from the cancel.
    auto status = Run("Parent", {{"frames", 10}});
    auto included = ValueAs<TaskStatusPtr>(status->Parameters()->GetParameter("status").Value());
    ASSERT_TRUE(included);
    status->Cancel();
    EXPECT_TRUE(included->Cancelled());
    // No step lies between the cancel and this line: the manager must drop both tasks at once.
    EXPECT_TRUE(manager->Running().empty());
}

TEST_F(SubTasksTest, CheckStates)
{
    // "results" is the script CheckState answers from, "calls" how often it must have been asked,
    // and "popup" the whole text that ShowMessage puts together, or empty for none.
    struct Case
    {
        const char* name;
        bool debug;
        bool skip;
        std::vector<bool> results;
        int calls;
        bool failed;
        const char* popup;
    };
    // A release build and the skip switch both leave the check unasked and let the task succeed.
    // In a debug build a false answer is asked for once more, and only a second false fails the
    // task.
    const std::vector<Case> cases = {
        {"release", false, false, {true}, 0, false, ""},
        {"skipped", true, true, {true}, 0, false, ""},
        {"holds at retry", true, false, {false, true}, 2, false, ""},
        {"fails twice",
         true,
         false,
         {false, false},
         2,
         true,
         "ERROR/CHECK_STATE_FAIL current=cur expected=exp checkType=scripted"},
        // Last: only this one writes the completion line.
        {"holds", true, false, {true}, 1, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole table, so each row has to set the build kind, the switch,
        // the popups and the script again.
        Engine::Application::SetDebugBuild(c.debug);
        services->skip = c.skip;
        services->popups.clear();
        Testing::ScriptedCheckSubTask::calls = 0;
        Testing::ScriptedCheckSubTask::results = c.results;
        // The log is not emptied between rows, so errors are counted against this starting point.
        const int errorsBefore = log().Count(Engine::LogType::Error);
        auto status = Run("Check");
        // A check that holds completes within the group's step; a waiting one gives up its frames.
        StepSeconds(3.5f);
        // The 3.5 seconds outlast the wait before the retry; two more steps leave room for the
        // subtask after the check.
        Step(2);
        EXPECT_EQ(Testing::ScriptedCheckSubTask::calls, c.calls);
        EXPECT_EQ(status->Failed(), c.failed);
        EXPECT_EQ(services->popups.empty() ? "" : services->popups[0], std::string(c.popup));
        // A check that holds only at its retry has made 2 calls and writes no completion line.
        EXPECT_EQ(log().Contains("Check Status Completed: scripted"), c.calls == 1);
        if (c.failed) {
            EXPECT_TRUE(log().Contains(Engine::LogType::Log, "Expected: exp\nCurrent: cur"));
            EXPECT_TRUE(log().Contains(Engine::LogType::Error,
                                       "Error updating check state task with id 'Check', \nCurrent State cur \n "
                                       "Expected State exp"));
            // Two false answers still make a single error entry.
            EXPECT_EQ(log().Count(Engine::LogType::Error), errorsBefore + 1);
        } else {
            EXPECT_TRUE(status->Succeeded());
        }
    }
}

// The failure popup names the values whose texts differ; values only one side has, or left empty, are no difference.
TEST(CheckStateTexts, DifferingValuesNamesTheKeysWhoseValuesDiffer)
{
    struct Case
    {
        const char* current;
        const char* expected;
        const char* names;
    };
    // Texts are "key: value" pairs joined by " - " and are matched by key, not by position. In the
    // first row sc is 480 against 500, hc is equal and minSc is on one side only, which leaves
    // "sc". "cur" and "exp" hold no pair, so nothing is named.
    const Case cases[] = {
        {"sc: 480 - hc: 20", "sc: 500 - hc: 20 - minSc: -1 - maxSc: -1", "sc"},
        {"sc: 480 - hc: 10", "sc: 500 - hc: 20 - minSc:  - maxSc: ", "sc, hc"},
        {"xp: 120 - level: 2", "level: 2  - xp: 0 - minXp: 0 - maxXp: 2147483647", "xp"},
        {"inactive: 0 - active: 0 - completed: 0", "inactive:  - active: 1 - completed: ", "active"},
        {"stage: a - state: Activated", "stage: a - state: Completed", "state"},
        {"sc: 5", "sc: 5", ""},
        {"cur", "exp", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AbstractMelkoCheckStateSubTask::DifferingValues(c.current, c.expected), c.names) << c.expected;
}

TEST_F(SubTasksTest, WaitingCheckGivesUpFramesAndRetriesAfterThreeSeconds)
{
    Testing::ScriptedCheckSubTask::results = {false, false};
    auto status = Run("Check");
    EXPECT_EQ(Testing::ScriptedCheckSubTask::calls, 1);
    // 2.9 seconds stay below the three-second wait, so the check was asked once; the 0.3 seconds
    // added below bring 3.2 and with them the second question.
    StepSeconds(2.9f, 0.1f);
    EXPECT_EQ(Testing::ScriptedCheckSubTask::calls, 1);
    EXPECT_TRUE(status->Running());
    StepSeconds(0.3f, 0.1f);
    EXPECT_EQ(Testing::ScriptedCheckSubTask::calls, 2);
    EXPECT_TRUE(status->Failed());
}

TEST_F(SubTasksTest, FailingCheckFromAnIteratorIsReported)
{
    Testing::ScriptedCheckSubTask::results = {false, false};
    // One element makes one generated check, whose wait, retry and failure have to pass through
    // the iterator up to the task.
    auto status = Run("IterateChecks", {{"p", Params({{"items", ValueList{1}}})}});
    StepSeconds(3.5f, 0.1f);
    EXPECT_EQ(Testing::ScriptedCheckSubTask::calls, 2);
    EXPECT_TRUE(status->Failed());
}

TEST_F(SubTasksTest, AutomationRunsOnlyWhenEnabledInDebugBuilds)
{
    Run("Auto");
    EXPECT_EQ(JournalText(), "auto:run next:step1 next:end");
    Journal().clear();
    auto off = Run("Auto", {{"on", false}});
    // Disabled automation still takes up the first step, so "next" begins one step later than in
    // the enabled run above.
    EXPECT_EQ(JournalText(), "");
    Step();
    EXPECT_EQ(JournalText(), "next:step1 next:end");
    EXPECT_TRUE(off->Succeeded());
}

} // namespace
