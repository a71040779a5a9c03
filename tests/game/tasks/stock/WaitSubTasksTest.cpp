/*
 * Checks how long the waiting subtasks hold a task, and what cancelling does to running and ended
 * tasks. SetUp loads the definitions, Run starts one by name, and the tests step the clock by
 * hand, so a duration turns into a count of frames. The cancel tests hand one task's status, or
 * the task itself, to a second task and then watch both.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Time.h"
#include "tasks/engine/runtime/TaskParameter.h"
#include "tests/game/tasks/support/LibraryTest.h"

using namespace Game::Tasks::Testing;

namespace {

// Long and Hooked wait 100 frames so that they are still running when a test cancels them.
constexpr const char* kTasks = R"(
    task Wait { params { float d = 1; } group consecutive { Corvane.Tasks.Subtasks.Misc.WaitSubTask(duration: d); } }
    task Frames { params { int n = 3; } group consecutive { Corvane.Tasks.Subtasks.Misc.WaitFramesSubTask(frames: n); } }
    task Flag { params { object flag; } group consecutive {
        Corvane.Tasks.Subtasks.Misc.WaitForTriggerSubTask(flagTrigger: flag); } }
    task Cancel { params { object task; } group consecutive {
        Corvane.Tasks.Subtasks.Misc.CancelTaskSubTask(task: task); } }
    task Long { group consecutive { Corvane.Tasks.Subtasks.Misc.WaitFramesSubTask(frames: 100); } }
    task Hooked {
        params { object first; object second; }
        group consecutive {
            Corvane.Tasks.Subtasks.Misc.SetTaskCancelHookSubTask(action: first);
            Corvane.Tasks.Subtasks.Misc.SetTaskCancelHookSubTask(action: second);
            Corvane.Tasks.Subtasks.Misc.WaitFramesSubTask(frames: 100);
        }
    }
)";

class WaitSubTasksTest : public LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        Load(kTasks);
    }
    // Counts the steps until the status stops running; a task that ended within Run gives 0. The
    // limit of 1000 keeps a task that never ends from hanging the test, which then fails on the
    // count.
    int FramesUntilDone(const TaskStatusPtr& status, float dt = 1.0f / 60.0f)
    {
        int frames = 0;
        while (status->Running() && frames < 1000) {
            Step(1, dt);
            ++frames;
        }
        return frames;
    }
};

TEST_F(WaitSubTasksTest, TimedAndFrameWaits)
{
    // One second at 1/60 per frame is 60 steps. The tolerance accepts 60 to 62, as the summed
    // float steps may fall just short of the full second.
    EXPECT_NEAR(FramesUntilDone(Run("Wait")), 61, 1);
    // A duration of zero still costs one frame, while a negative one costs none. For frame waits
    // zero already costs none.
    EXPECT_EQ(FramesUntilDone(Run("Wait", {{"d", 0.0f}})), 1);
    EXPECT_EQ(FramesUntilDone(Run("Wait", {{"d", -1.0f}})), 0);
    EXPECT_EQ(FramesUntilDone(Run("Frames")), 3);
    EXPECT_EQ(FramesUntilDone(Run("Frames", {{"n", 0}})), 0);
    // The clock keeps running while the task is paused.
    auto paused = Run("Wait", {{"d", 0.5f}});
    paused->Pause();
    // The pause lasts twice as long as the wait, so the time is up on resume and one frame is
    // enough to notice it.
    StepSeconds(1.0f);
    paused->Resume();
    EXPECT_EQ(FramesUntilDone(paused), 1);
    // A slower clock slows the wait.
    Engine::Time::SetTimeScale(0.5f);
    // Half a second of game time at half speed takes a full second of steps, about 60 again.
    EXPECT_NEAR(FramesUntilDone(Run("Wait", {{"d", 0.5f}})), 61, 1);
    // The scale is global state, so it is put back before the test ends.
    Engine::Time::SetTimeScale(1.0f);
}

TEST_F(WaitSubTasksTest, FlagWaitAndCancel)
{
    // Without a flag there is nothing to wait for, and the task ends within Run.
    EXPECT_TRUE(Run("Flag")->Succeeded());
    auto flag = std::make_shared<Corvane::Tasks::FlagTrigger>();
    auto waiting = Run("Flag", {{"flag", flag}});
    Step(2);
    EXPECT_TRUE(waiting->Running());
    // The test and the task share the flag object, so the next step sees the change.
    flag->Flag = true;
    Step();
    EXPECT_TRUE(waiting->Succeeded());

    auto target = Run("Long");
    auto cancel = Run("Cancel", {{"task", target}});
    // The target is cancelled within Run; only the cancelling task itself needs another frame.
    EXPECT_TRUE(target->Cancelled());
    EXPECT_TRUE(cancel->Running());
    Step();
    EXPECT_TRUE(cancel->Succeeded());
    // An ended task: nothing happens, still one frame.
    auto again = Run("Cancel", {{"task", target}});
    EXPECT_TRUE(again->Running());
    Step();
    EXPECT_TRUE(again->Succeeded());
}

TEST_F(WaitSubTasksTest, CancellingAnEndedTaskLeavesItAsItEnded)
{
    auto done = Run("Frames", {{"n", 0}});
    ASSERT_TRUE(done->Succeeded());
    // The ended task waits in the factory for its next run; its status is still the one of this run.
    Corvane::Tasks::ITaskPtr task = done->GetTask();
    ASSERT_TRUE(task);
    // The loop below is only meaningful while the ended task still points to this status, since
    // cancelling through the task could then change it.
    ASSERT_EQ(task->GetStatus(), done);
    // The subtask accepts a status or a task, and neither way may turn the success into a
    // cancellation.
    for (const Value& value : {Value::From(done), Value::From(task)}) {
        auto cancel = Run("Cancel", {{"task", value}});
        EXPECT_TRUE(cancel->Running()) << "still one frame";
        Step();
        EXPECT_TRUE(cancel->Succeeded());
        EXPECT_TRUE(done->Succeeded()) << Corvane::Tasks::TaskStateName(done->State());
    }
    done->Skip();
    EXPECT_TRUE(done->Succeeded()) << Corvane::Tasks::TaskStateName(done->State());

    // A running task given as the task itself is cancelled.
    auto running = Run("Long");
    Run("Cancel", {{"task", Value::From(running->GetTask())}});
    EXPECT_TRUE(running->Cancelled());
}

TEST_F(WaitSubTasksTest, CancelHookKeepsTheLastActionAndRunsOnCancelOnly)
{
    int first = 0;
    int second = 0;
    auto a = std::make_shared<std::function<void()>>([&] { ++first; });
    auto b = std::make_shared<std::function<void()>>([&] { ++second; });
    auto status = Run("Hooked", {{"first", a}, {"second", b}});
    Step();
    // By now the second hook has replaced the first, so only the second counter goes up.
    status->Cancel();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(status->Cancelled());
}

} // namespace
