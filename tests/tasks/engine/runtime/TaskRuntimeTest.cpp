/*
 * Runs small scripted tasks pass by pass and compares the journal their subtasks write with the
 * expected order of events. Run builds a task by name and takes its first step before returning;
 * each Step after that is one pass of the manager over its routines. The returned status is the
 * handle for pausing, cancelling and reading the result. When a run ends, its container goes back
 * to the cache of TaskFactory and serves a later run of the same name, so many tests check what is
 * reset between runs and what a kept status may still touch.
 */
#include <gtest/gtest.h>

#include "tasks/engine/runtime/TaskContainer.h"
#include "tasks/engine/subtasks/AbstractSubTask.h"
#include "tasks/engine/subtasks/AbstractSubTaskGroup.h"
#include "tests/tasks/engine/support/TaskTest.h"

using namespace Corvane::Tasks;
using Testing::Journal;
using Testing::JournalText;

namespace {

class TaskRuntimeTest : public Testing::TaskTest
{
protected:
    void SetUp() override
    {
        TaskTest::SetUp();
        // Test.Scripted with yields: n logs n + 1 steps and then its end, so yields: 2 gives
        // step1, step2, step3, end. Without yields it ends in its first step, and with atOnce it
        // goes through its yields without waiting for the next pass. BadRef and Twice load without
        // complaint; their mistakes come out when the task is built.
        Load(R"(
            task Steps {
                group consecutive {
                    Test.Scripted(name: "A", yields: 2);
                    Test.Scripted(name: "B", yields: 3, atOnce: true);
                    Test.Scripted(name: "C");
                }
            }
            task Side {
                group concurrent {
                    Test.Scripted(name: "x");
                    Test.Scripted(name: "y", yields: 2);
                    Test.Scripted(name: "z", yields: 1);
                }
            }
            task Quick { group consecutive { Test.Scripted(name: "q", atOnce: true, yields: 4); } }
            task Wait { group consecutive { Test.Scripted(name: "w", yields: 3); } }
            task Long { group consecutive { Test.Scripted(name: "l", yields: 100); } }
            task Cond {
                params { bool flag; int number = 1; }
                group consecutive {
                    group consecutive if flag { Test.Scripted(name: "on"); }
                    group consecutive if not flag { Test.Scripted(name: "off"); }
                    group consecutive if missing { Test.Scripted(name: "missing"); }
                    group consecutive if not missing { Test.Scripted(name: "notmissing"); }
                }
            }
            task BadCond { params { int number = 1; } group consecutive if number { Test.Scripted(name: "n"); } }
            task Throws { params { int at = 2; } group consecutive { Test.Scripted(name: "t"); Test.Throw(at: at); } }
            task Values {
                params { int a = 1; int b = 0; int keep = 5; }
                group consecutive {
                    Test.SetValue(target: a, value: 7);
                    Test.SetValue(target: b, value: a);
                    Test.Scripted(name: "v", yields: 1);
                }
            }
            task Inner { group consecutive { Test.Scripted(name: "i", yields: 2); } }
            task Outer {
                group consecutive {
                    Test.Scripted(name: "o", yields: 1);
                    Test.StartTask(task: "Inner");
                    Test.SetCancelHook(name: "outer");
                    Test.Scripted(name: "w", yields: 5);
                }
            }
            task Hooked {
                group consecutive {
                    Test.SetCancelHook(name: "h");
                    Test.Scripted(name: "a", yields: 3);
                    Test.Scripted(name: "b");
                }
            }
            task SelfCancel { group consecutive { Test.Scripted(name: "s"); Test.CancelOwnTask(); } }
            task Needs { params { int must required; string text; } group consecutive { } }
            task NeedsText { params { string text required; } group consecutive { } }
            task BadRef { group consecutive { Test.Scripted(name: nothing); } }
            task Twice { group consecutive { Test.Scripted(name: "a", name: "b"); } }
        )");
    }
};

// Moving on to the next child costs no pass. A uses one step in Run and two more here; in the pass
// where it ends, B runs through all its steps and C starts and ends as well.
TEST_F(TaskRuntimeTest, ConsecutiveGroupRunsAtOnceChildrenWithinOneStep)
{
    auto status = Run("Steps");
    EXPECT_EQ(JournalText(), "A:step1");
    EXPECT_TRUE(status->Running());
    Step();
    EXPECT_EQ(JournalText(), "A:step1 A:step2");
    Step();
    EXPECT_EQ(JournalText(), "A:step1 A:step2 A:step3 A:end B:step1 B:step2 B:step3 B:step4 B:end C:step1 C:end");
    EXPECT_TRUE(status->Succeeded());
    EXPECT_TRUE(status->Completed());
    // The finished routine leaves the pass list at the following pass.
    EXPECT_EQ(manager->UpdatingCount(), 1u);
    Step();
    EXPECT_EQ(manager->UpdatingCount(), 0u);
    EXPECT_TRUE(manager->Running().empty());
}

// Children advance in the order they are declared, and the group ends with its slowest child. Here
// y has yields: 2, so it ends at its third step, one in Run and two in the passes, long after x is
// done.
TEST_F(TaskRuntimeTest, ConcurrentGroupAdvancesEveryChildEachStep)
{
    auto status = Run("Side");
    EXPECT_EQ(JournalText(), "x:step1 x:end y:step1 z:step1");
    Step();
    EXPECT_EQ(JournalText(), "x:step1 x:end y:step1 z:step1 y:step2 z:step2 z:end");
    EXPECT_TRUE(status->Running());
    Step();
    EXPECT_TRUE(status->Succeeded());
    EXPECT_EQ(Journal().back(), "y:end");
}

TEST_F(TaskRuntimeTest, GroupConditions)
{
    struct Case
    {
        TaskRecord record;
        std::string journal;
    };
    // The bool flag is declared without a value and counts as false, so the first and third rows
    // give the same journal. The name "missing" is not declared at all: it also reads as false,
    // without an error, and its negation holds.
    const std::vector<Case> cases = {
        {{}, "off:step1 off:end notmissing:step1 notmissing:end"},
        {{{"flag", true}}, "on:step1 on:end notmissing:step1 notmissing:end"},
        {{{"flag", false}}, "off:step1 off:end notmissing:step1 notmissing:end"},
    };
    for (const auto& c : cases) {
        // The journal is shared by all runs, so each case has to start from an empty one.
        Journal().clear();
        auto status = Run("Cond", c.record);
        EXPECT_TRUE(status->Succeeded());
        EXPECT_EQ(JournalText(), c.journal);
    }
    // A condition on a parameter that is not a bool fails the run.
    auto bad = Run("BadCond");
    // The error does not reach the caller of Run: it is logged once and turns into the Failed
    // state. Compare the build errors further down, which are thrown.
    EXPECT_TRUE(bad->Failed());
    EXPECT_EQ(log().Count(Engine::LogType::Error), 1);
}

// The whole task fits into the step taken by Run, so it has ended before the caller gets the
// status. Result and parameters can still be read from that status.
TEST_F(TaskRuntimeTest, FirstStepCompletion)
{
    auto status = Run("Quick");
    EXPECT_EQ(JournalText(), "q:step1 q:step2 q:step3 q:step4 q:step5 q:end");
    EXPECT_TRUE(status->Succeeded());
    EXPECT_TRUE(status->Completed());
    EXPECT_EQ(status->Scope(), "");
    ASSERT_TRUE(status->Parameters());
    // The end callback still runs: the task is back in the cache and is reused.
    EXPECT_EQ(TaskFactory::Instance().CachedCount("Quick"), 1);
    auto task = status->GetTask();
    auto again = Run("Quick");
    EXPECT_EQ(again->GetTask(), task);
    // Ids belong to runs, not to containers: the second run uses the same container under a new
    // status.
    EXPECT_NE(again->Id(), status->Id());
}

// A task started paused takes no first step; its subtask is told of the pause instead. Resume does
// not step the task either, it lets the next pass do so, and the run goes on where it stopped:
// step2 follows step1 after the second pause.
TEST_F(TaskRuntimeTest, PauseAndResume)
{
    auto status = TaskConfiguredManager::Instance().Execute("Wait", TaskRecord{}, TaskExecutionOption::StartPaused, "");
    EXPECT_TRUE(status->Paused());
    EXPECT_EQ(JournalText(), "w:pause");
    Step(3);
    EXPECT_EQ(JournalText(), "w:pause");
    status->Resume();
    EXPECT_EQ(JournalText(), "w:pause w:resume");
    Step();
    EXPECT_EQ(JournalText(), "w:pause w:resume w:step1");
    status->Pause();
    Step(2);
    EXPECT_EQ(Journal().back(), "w:pause");
    status->Resume();
    Step();
    EXPECT_EQ(Journal().back(), "w:step2");
}

TEST_F(TaskRuntimeTest, CancelRunsHookAndCallbacksOnce)
{
    auto status = Run("Hooked");
    std::vector<std::string> seen;
    // The callback records the cache count as well as the state. The expected "cached=1" shows
    // that the container is already back in the cache when this callback runs.
    status->AddEndCallback([&](const ITaskPtr& t) {
        seen.push_back(std::string(TaskStateName(t->GetStatus()->State())) +
                       " cached=" + std::to_string(TaskFactory::Instance().CachedCount("Hooked")));
    });
    // Drops the step1 that Run logged, so that only the effects of the cancel are compared. The
    // child b was not started yet and gets no cancel of its own.
    Journal().clear();
    status->Cancel();
    // The waiting child is cancelled first, then the hook runs, then the state and the callbacks.
    EXPECT_EQ(JournalText(), "a:cancel hook:h");
    EXPECT_TRUE(status->Cancelled());
    EXPECT_EQ(seen, (std::vector<std::string>{"Cancelled cached=1"}));
    Step(3);
    EXPECT_EQ(JournalText(), "a:cancel hook:h");
    EXPECT_EQ(manager->UpdatingCount(), 0u);
    // Cancelling an ended task does nothing, so the callback is not called a second time.
    status->Cancel();
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(TaskRuntimeTest, ReusedTaskStartsClean)
{
    auto first = Run("Values");
    EXPECT_EQ(first->Parameters()->GetParameterValue<int>("a"), 7);
    EXPECT_EQ(first->Parameters()->GetParameterValue<int>("b"), 7);
    // One pass brings v, with yields: 1, to its end. The second one removes the finished routine.
    Step(2);
    EXPECT_TRUE(first->Succeeded());
    // The next run gets the declared values again and its own status.
    auto second = TaskConfiguredManager::Instance().Execute("Values", {{"keep", 6}}, "");
    EXPECT_EQ(second->GetTask(), first->GetTask());
    EXPECT_EQ(second->Parameters()->GetParameterValue<int>("keep"), 6);
    // Again 7, because the second run has already written it in its first step; the declared value
    // is 1.
    EXPECT_EQ(second->Parameters()->GetParameterValue<int>("a"), 7);
    EXPECT_NE(first->Id(), second->Id());
    // A status kept from the earlier run does not act on this one.
    first->Cancel();
    // Both statuses point to the same container, which now runs for the second one. Cancelling
    // through the first neither stops that run nor changes the first run's own result.
    EXPECT_TRUE(second->Running());
    EXPECT_TRUE(first->Succeeded());

    // The cancel hook of an earlier run does not carry over.
    auto hooked = Run("Hooked");
    // The child a takes four steps, one in Run and three here, and b ends in the same pass as a.
    // The fourth pass drops the finished routine.
    Step(4);
    EXPECT_TRUE(hooked->Succeeded());
    auto container = std::dynamic_pointer_cast<TaskContainer>(hooked->GetTask());
    // Still set after the run has ended: the container is cleaned when it is handed out again, not
    // when it goes back.
    EXPECT_TRUE(container->CancelHook);
    // This Build is what clears the hook, so it has to stand between the two checks.
    EXPECT_EQ(TaskFactory::Instance().Build("Hooked", TaskRecord{}), hooked->GetTask());
    EXPECT_FALSE(container->CancelHook);
}

TEST_F(TaskRuntimeTest, ConstantsWrittenByARunAreResetForTheNext)
{
    // The subtask copies the task parameter into its own constant argument "target".
    Load("task C { params { int out = 0; } group consecutive { Test.SetValue(value: out, target: 5); } }");
    auto run = Run("C", {{"out", 8}});
    auto container = std::dynamic_pointer_cast<TaskContainer>(run->GetTask());
    auto group = std::dynamic_pointer_cast<AbstractSubTaskGroup>(container->CurrentTask());
    // The subtasks belong to the container and are not built anew for the next run, so this
    // pointer can be used to look at the same leaf before and after the reset.
    auto leaf = std::dynamic_pointer_cast<AbstractSubTask>(group->Tasks()[0]);
    EXPECT_EQ(leaf->GetParameterValue<int>("target"), 8);
    // Taken from the cache for the next run, the constant reads as written in the definition again.
    auto next = TaskFactory::Instance().Build("C", TaskRecord{});
    EXPECT_EQ(next, run->GetTask());
    EXPECT_EQ(leaf->GetParameterValue<int>("target"), 5);
}

TEST_F(TaskRuntimeTest, ParametersWrittenByOneSubTaskAreSeenByOthersAndTheCaller)
{
    auto status = Run("Values");
    EXPECT_EQ(status->Parameters()->GetParameterValue<int>("a"), 7);
    // The second subtask reads a when it runs, not when the task is built. Had it been read at
    // build time, b would have got the declared 1.
    EXPECT_EQ(status->Parameters()->GetParameterValue<int>("b"), 7);
    EXPECT_EQ(status->Parameters()->GetParameterValue<int>("keep"), 5);
}

// A step may start another task while the manager is in the middle of a pass. The new routine
// joins the list being walked, which is why i:step2 appears after w:step1. The manager also has to
// switch its running task to the inner one and back, or the cancel hook set afterwards would land
// on the wrong task.
TEST_F(TaskRuntimeTest, ReentrantExecuteFromInsideAStep)
{
    auto outer = Run("Outer");
    EXPECT_EQ(JournalText(), "o:step1");
    Step();
    // The inner task's first step runs inside the outer step, its second later in the same pass.
    EXPECT_EQ(JournalText(), "o:step1 o:step2 o:end i:step1 started:Running w:step1 i:step2");
    ASSERT_EQ(manager->Running().size(), 2u);
    // The running task is the outer one again after the nested start: the hook went to it.
    Journal().clear();
    outer->Cancel();
    EXPECT_EQ(JournalText(), "w:cancel hook:outer");
    // Cancelling the outer task does not touch the inner one. It takes its third and last step in
    // the first pass, and the second pass clears the list.
    Step(2);
    EXPECT_EQ(manager->Running().size(), 0u);
}

TEST_F(TaskRuntimeTest, ThrowingStepFailsItsTaskAndTheOthersGoOn)
{
    auto other = Run("Long");
    // Stands between two healthy tasks, so that one is stepped before the error and one after it.
    // With the declared at of 2 the first step passes and the second throws.
    auto status = Run("Throws");
    auto after = Run("Long");
    EXPECT_TRUE(status->Running());
    Journal().clear();
    Step();
    EXPECT_TRUE(status->Failed());
    EXPECT_TRUE(status->Completed());
    EXPECT_EQ(status->ErrorMsg, "boom");
    EXPECT_EQ(log().Count(Engine::LogType::Error), 1);
    EXPECT_TRUE(log().Contains(Engine::LogType::Error,
                               "Error updating task with id 'Throws', Exception: boom. \nStackTrace: "));
    // Both other tasks were stepped in that pass.
    EXPECT_EQ(JournalText(), "l:step2 l:step2");
    // Its end callbacks ran: it is back in the cache.
    EXPECT_EQ(TaskFactory::Instance().CachedCount("Throws"), 1);
    // The failed routine is still counted, since it leaves the list in the following pass like any
    // other ended one.
    EXPECT_EQ(manager->UpdatingCount(), 3u);
    Step();
    EXPECT_EQ(manager->UpdatingCount(), 2u);
    EXPECT_TRUE(other->Running() && after->Running());

    // A first step that throws: the returned status reads Failed.
    auto now = Run("Throws", {{"at", 1}});
    EXPECT_TRUE(now->Failed());
    EXPECT_EQ(log().Count(Engine::LogType::Error), 2);

    // The same container started again by a form that gives no id: the line shows none, not the earlier run's.
    auto unnamed = TaskConfiguredManager::Instance().Execute("Throws", {{"at", 1}}, TaskExecutionOption::None,
                                                             TaskExecutionLoop::Update, "");
    EXPECT_EQ(unnamed->GetTask(), now->GetTask());
    EXPECT_TRUE(unnamed->Failed());
    EXPECT_TRUE(
        log().Contains(Engine::LogType::Error, "Error updating task with id 'NULL', Exception: boom. \nStackTrace: "));
}

TEST_F(TaskRuntimeTest, TaskCancelledByItsOwnSubTaskStaysCancelled)
{
    auto status = Run("SelfCancel");
    int ends = 0;
    status->AddEndCallback([&](const ITaskPtr&) { ++ends; });
    Step(3);
    // The passes after the cancel do not turn the state into Succeeded, even though the cancelling
    // subtask was the last one in its group.
    EXPECT_TRUE(status->Cancelled());
    EXPECT_EQ(ends, 0); // it ended inside Execute; the callback came after
    EXPECT_EQ(TaskFactory::Instance().CachedCount("SelfCancel"), 1);
}

// Cancelled tasks take the usual way back to the cache. Two runs of Long were active at once, each
// with its own container, so two are cached afterwards.
TEST_F(TaskRuntimeTest, ClearAllTasksCancelsEveryRunningTask)
{
    auto a = Run("Long");
    auto b = Run("Wait");
    auto c = Run("Long");
    manager->ClearAllTasks();
    EXPECT_TRUE(a->Cancelled() && b->Cancelled() && c->Cancelled());
    EXPECT_TRUE(manager->Running().empty());
    EXPECT_EQ(TaskFactory::Instance().CachedCount("Long"), 2);
    EXPECT_EQ(TaskFactory::Instance().CachedCount("Wait"), 1);
}

TEST_F(TaskRuntimeTest, KeptStatusOutlivesItsManager)
{
    auto status = Run("Long");
    auto kept = Run("Long");
    // The one difference between the two runs: this pointer keeps the second container alive. A
    // status alone does not own its task.
    auto task = kept->GetTask();
    // Takes effect at once, so manager must not be used from here on in this test.
    Engine::Object::DestroyImmediate(&manager->gameObject());
    // A task nobody holds went with its manager: its status does nothing.
    status->Cancel();
    EXPECT_FALSE(status->GetTask());
    // A task still held ends, and its end handlers no longer reach the destroyed manager.
    kept->Cancel();
    EXPECT_TRUE(kept->Cancelled());
}

TEST_F(TaskRuntimeTest, TasksNeedingAHeldResourceWaitInLine)
{
    auto first = TaskFactory::Instance().Build("Wait", TaskRecord{});
    auto second = TaskFactory::Instance().Build("Long", TaskRecord{});
    // Has to be set before Execute, which is where the task either gets the resource or is put in
    // the queue.
    first->Require(TaskResources::ITEM);
    second->Require(TaskResources::ITEM);
    auto a = manager->Execute(first, "");
    // ITEM is held by the first task, so this one is queued. The pause option and the late loop
    // given here are not applied when it starts later: it comes up Running and is counted in the
    // update list.
    auto b = manager->Execute(second, TaskExecutionOption::StartPaused, TaskExecutionLoop::LateUpdate, "");
    EXPECT_TRUE(a->Running());
    EXPECT_TRUE(b->NotStarted());
    EXPECT_EQ(manager->Pending().ListCount(TaskResources::ITEM), 1);
    // Freed, the resource goes to the oldest waiting task, started at once in the per-frame loop.
    a->Cancel();
    EXPECT_TRUE(b->Running());
    EXPECT_EQ(manager->Pending().TotalCount(), 0);
    // The routine of the cancelled task is counted until the next pass, together with the one just
    // started.
    EXPECT_EQ(manager->UpdatingCount(), 2u);
    EXPECT_EQ(manager->PostUpdatingCount(), 0u);
    // Clearing frees the resource, so the queued task starts and is cancelled like the others.
    auto third = TaskFactory::Instance().Build("Wait", TaskRecord{});
    third->Require(TaskResources::ITEM);
    int ends = 0;
    // The callback is given while the task can only be queued. It is kept through the wait and
    // called once when the task ends.
    manager->Execute(
        third, [&](const ITaskPtr&) { ++ends; }, "");
    // Cancelling the holder frees ITEM and so starts a new task in the middle of the clearing.
    // Going through just the tasks running at the outset would leave that one behind.
    manager->ClearAllTasks();
    EXPECT_TRUE(b->Cancelled());
    EXPECT_TRUE(third->GetStatus()->Cancelled());
    EXPECT_EQ(manager->Pending().TotalCount(), 0);
    EXPECT_TRUE(manager->Running().empty());
    EXPECT_EQ(ends, 1);
}

TEST_F(TaskRuntimeTest, LateUpdateLoop)
{
    auto status = TaskConfiguredManager::Instance().Execute("Wait", TaskRecord{}, TaskExecutionOption::None,
                                                            TaskExecutionLoop::LateUpdate, "");
    // The loop chosen decides which of the two lists holds the routine; it is in one of them, not
    // both.
    EXPECT_EQ(manager->PostUpdatingCount(), 1u);
    EXPECT_EQ(manager->UpdatingCount(), 0u);
    Step();
    // The first step was taken inside Execute, whatever the loop. One Step adds exactly one more,
    // so it drives the late loop too.
    EXPECT_EQ(JournalText(), "w:step1 w:step2");
    // This form gives the task no id.
    EXPECT_TRUE(status->GetTask()->Id().IsAbsent());
}

// Errors found while building are thrown to the caller, since no run exists yet that could carry a
// Failed state.
TEST_F(TaskRuntimeTest, BuildErrorsReachTheCaller)
{
    struct Case
    {
        std::string name;
        TaskRecord record;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"Nope", {}, "No TaskDefinition with the name [Nope]"},
        {"Needs",
         {{"text", "x"}},
         "Attempt to create a ITask instance obviating the required parameter 'must' for task with the name: Needs"},
        // An explicit empty value counts as not given when the declaration has no value either.
        {"NeedsText",
         {{"text", Value{}}},
         "Attempt to create a ITask instance obviating the required parameter 'text' for task with the name: "
         "NeedsText"},
        {"BadRef", {}, "Cant find parameter ref: [nothing] on parameters list."},
        {"Twice", {}, "Attempts to insert 2 parameters with the same Name: [name]"},
    };
    for (const auto& c : cases) {
        try {
            Run(c.name, c.record);
            ADD_FAILURE() << c.name;
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    EXPECT_TRUE(manager->Running().empty());
    // Zero is a value: a required parameter is refused when it has none, not when it is 0.
    EXPECT_TRUE(Run("Needs", {{"must", 0}})->Succeeded());
}

// The cache is first in, first out. The second task is cancelled first, so its container is handed
// out first; that run stays active, and the next one gets the other container.
TEST_F(TaskRuntimeTest, CacheHandsContainersBackInTheOrderTheyEnded)
{
    auto first = Run("Wait");
    auto second = Run("Wait");
    EXPECT_NE(first->GetTask(), second->GetTask());
    second->Cancel();
    first->Cancel();
    EXPECT_EQ(Run("Wait")->GetTask(), second->GetTask());
    EXPECT_EQ(Run("Wait")->GetTask(), first->GetTask());

    // A cached container whose new values fail validation goes back into the cache.
    Run("Needs", {{"must", 1}});
    EXPECT_EQ(TaskFactory::Instance().CachedCount("Needs"), 1);
    EXPECT_THROW(Run("Needs"), ArgumentException);
    // Building takes the container out before the check on required values fails. If it were not
    // put back, the count would be 0 here.
    EXPECT_EQ(TaskFactory::Instance().CachedCount("Needs"), 1);
}

// A parameter list tells two cases apart that a record reports with the same text: a required name
// that is not in the list, and one that is there without a value.
TEST_F(TaskRuntimeTest, IncludeListsReportRequiredParameters)
{
    Parameter::TaskParameterList list;
    list.AddParameter(std::make_shared<Parameter::TaskParameter>("text", Value("x")));
    try {
        TaskFactory::Instance().Build("Needs", list);
        ADD_FAILURE();
    } catch (const ArgumentException& e) {
        EXPECT_STREQ(e.what(), "The required param with name:[must] was not provieded by the client: [Needs] ");
    }
    // The failed Build left the list usable, so the missing name is added and the same list is
    // tried again.
    list.AddParameter(std::make_shared<Parameter::TaskParameter>("must", Value{}));
    try {
        TaskFactory::Instance().Build("Needs", list);
        ADD_FAILURE();
    } catch (const ArgumentException& e) {
        EXPECT_STREQ(e.what(), "The required param with name:[must] was not provieded value by the client: [Needs] ");
    }
}

TEST_F(TaskRuntimeTest, AParameterListWrapsTheMapItIsGiven)
{
    using Parameter::TaskParameter;
    using Parameter::TaskParameterList;
    auto map = std::make_shared<TaskParameterList::ParameterMap>();
    map->TryAdd("a", std::make_shared<TaskParameter>("a", Value(1)));
    TaskParameterList list(map);
    EXPECT_EQ(list.GetParameterValue<int>("a"), 1);
    // The same map object, not a copy: additions through either side are seen by the other.
    map->TryAdd("b", std::make_shared<TaskParameter>("b", Value(2)));
    EXPECT_TRUE(list.HasParameter("b"));
    list.AddParameter(std::make_shared<TaskParameter>("c", Value(3)));
    EXPECT_TRUE(map->Contains("c"));
    EXPECT_EQ(&list.Parameters(), map.get());
    // Changes the current value alone. Reset goes back to the value given at construction, here 1,
    // which also serves as the default.
    list.GetParameter("a").SetValue(Value(9));
    list.Reset();
    EXPECT_EQ(list.GetParameterValue<int>("a"), 1);
}

TEST_F(TaskRuntimeTest, StatusNumbersAndTexts)
{
    auto a = TaskFactory::Instance().Build("Wait", TaskRecord{});
    auto b = TaskFactory::Instance().Build("Wait", TaskRecord{});
    // Numbers are handed out at build time, before any run. The two calls have to stay next to
    // each other, as a status created in between would take the next number.
    EXPECT_EQ(b->GetStatus()->Id(), a->GetStatus()->Id() + 1);
    auto container = std::dynamic_pointer_cast<TaskContainer>(a);
    EXPECT_EQ(container->ToString(), "TaskContainer ---> Name [Wait], Parameters: [[TaskParameterList: {}]]");
    // The value given to the constructor is printed as both Value and Default, and an empty one
    // reads null.
    Parameter::TaskParameter p("x", Value{});
    EXPECT_EQ(p.ToString(), "[TaskParameter: Value=null, Name=x, Required=False, Default=null]");
    // Success outside a run is refused.
    try {
        // The container was built but not executed, so its status is NotStarted, and the message
        // begins with that state.
        container->Success();
        ADD_FAILURE();
    } catch (const InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "TaskStatus on NotStarted: A running task cant be completed twice.");
    }
}

} // namespace
