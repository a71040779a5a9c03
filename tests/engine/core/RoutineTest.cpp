/*
 * Starts coroutines on a behaviour in a headless engine, moves time on by hand with the fixture's
 * step calls, and checks which coroutine steps ran and when. The fixture puts one host behaviour
 * in the scene before each test and points the shared journal at its own list, so engine callbacks
 * and coroutine steps can be compared in one sequence. Coroutines report back through references
 * to the test's locals, which therefore have to outlive the frames that are stepped.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "tests/support/HeadlessTest.h"

using namespace Engine;

namespace {

// Behaviours are created by AddComponent without arguments, so they reach the fixture's list
// through this pointer. It must be set before a Host gets its first Update.
std::vector<std::string>* journal = nullptr;

class Host : public Behaviour
{
public:
    void Update() override { journal->push_back("Update"); }
    void LateUpdate() override { journal->push_back("LateUpdate"); }
};

class RoutineTest : public Testing::HeadlessTest
{
protected:
    std::vector<std::string> lines;
    Host* host = nullptr;
    void SetUp() override
    {
        HeadlessTest::SetUp();
        journal = &lines;
        host = SceneObject::Create("Host")->AddComponent<Host>();
    }
};

Routine Steps(std::vector<std::string>& out)
{
    out.push_back("first");
    co_yield nullptr;
    out.push_back("next-frame");
    co_yield WaitForEndOfFrame{};
    out.push_back("end-of-frame");
    co_yield nullptr;
    out.push_back("last");
}

TEST_F(RoutineTest, FirstStepRunsAtOnceThenAfterUpdateAndAtEndOfFrame)
{
    host->StartRoutine(Steps(lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"first"}));
    Step();
    // Frame 1: Update, the routine's next step, LateUpdate, then the end-of-frame step.
    EXPECT_EQ(lines, (std::vector<std::string>{"first", "Update", "next-frame", "LateUpdate", "end-of-frame"}));
    lines.clear();
    // The routine resumed at the end of frame 1 and then yielded nullptr, so its last step falls
    // in frame 2, between Update and LateUpdate.
    Step();
    EXPECT_EQ(lines, (std::vector<std::string>{"Update", "last", "LateUpdate"}));
}

Routine WaitScaled(float seconds, bool& done)
{
    co_yield WaitForSeconds{seconds};
    done = true;
}
Routine WaitReal(float seconds, bool& done)
{
    co_yield WaitForSecondsRealtime{seconds};
    done = true;
}

TEST_F(RoutineTest, ScaledWaitsFollowTheTimeScaleAndRealWaitsDoNot)
{
    bool scaled = false, real = false;
    Time::SetTimeScale(0.5f);
    host->StartRoutine(WaitScaled(1.0f, scaled));
    host->StartRoutine(WaitReal(1.0f, real));
    // About 1.05 real seconds pass, but at scale 0.5 only some 0.53 scaled ones, so only the real
    // wait of 1 second is over. The next call brings scaled time to about 1.03.
    StepSeconds(1.05f, 0.1f);
    EXPECT_TRUE(real);
    EXPECT_FALSE(scaled);
    StepSeconds(1.0f, 0.1f);
    EXPECT_TRUE(scaled);

    bool paused = false;
    Time::SetTimeScale(0.0f);
    host->StartRoutine(WaitScaled(0.1f, paused));
    // Thirty frames add up to 3 real seconds, yet at scale zero scaled time stands still and even
    // a wait of 0.1 cannot end.
    Step(30, 0.1f);
    EXPECT_FALSE(paused);
}

// The throw comes after a yield, so it is raised while the engine resumes the routine in a frame,
// not inside StartRoutine.
Routine Thrower(int& steps)
{
    ++steps;
    co_yield nullptr;
    throw std::runtime_error("boom");
}
// Never ends by itself: it counts one at the start and one per resumed frame, so k frames leave k
// + 1.
Routine Counter(int& steps)
{
    while (true) {
        ++steps;
        co_yield nullptr;
    }
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutineAndIsLogged)
{
    int a = 0, b = 0;
    RoutineHandle bad = host->StartRoutine(Thrower(a));
    host->StartRoutine(Counter(b));
    Step(3);
    EXPECT_TRUE(bad.IsDone());
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 4);
    EXPECT_TRUE(log().Contains(LogType::Exception, "boom"));
}

TEST_F(RoutineTest, RoutinesDieWithTheirOwnerAndStopOnDeactivation)
{
    int n = 0;
    RoutineHandle h = host->StartRoutine(Counter(n));
    Step(2);
    EXPECT_EQ(n, 3);
    // Deactivation ends the routine instead of pausing it: the count stays at 3 and the handle
    // reads as done, so a fresh start is needed after reactivation.
    host->gameObject().SetActive(false);
    Step(2);
    EXPECT_EQ(n, 3);
    EXPECT_TRUE(h.IsDone());
    host->gameObject().SetActive(true);
    RoutineHandle h2 = host->StartRoutine(Counter(n));
    Object::Destroy(&host->gameObject());
    Step(3);
    EXPECT_EQ(n, 5); // the start, then one frame before the destroy took effect
    EXPECT_TRUE(h2.IsDone());

    auto* inactive = SceneObject::Create("Off");
    auto* h3host = inactive->AddComponent<Host>();
    inactive->SetActive(false);
    EXPECT_FALSE(h3host->StartRoutine(Counter(n)).IsValid());
    EXPECT_TRUE(log().Contains(LogType::Error, "is inactive"));
}

Routine Inner(std::vector<std::string>& out)
{
    out.push_back("inner-1");
    co_yield nullptr;
    out.push_back("inner-2");
}
Routine Outer(std::vector<std::string>& out)
{
    out.push_back("outer-1");
    // The inner routine's first step runs at once, within the same StartRoutine call. When it
    // finishes, the outer one goes on in that same frame, without losing a frame to the return.
    co_yield Inner(out);
    out.push_back("outer-2");
}

TEST_F(RoutineTest, NestedRoutinesRunInPlaceOfTheirCaller)
{
    std::vector<std::string> out;
    host->StartRoutine(Outer(out));
    EXPECT_EQ(out, (std::vector<std::string>{"outer-1", "inner-1"}));
    Step();
    EXPECT_EQ(out, (std::vector<std::string>{"outer-1", "inner-1", "inner-2", "outer-2"}));
}

class Flag : public CustomYieldInstruction
{
public:
    bool wait = true;
    int polls = 0;
    bool keepWaiting() override
    {
        ++polls;
        return wait;
    }
};

// The pointers and the handle are taken by value so that the coroutine keeps its own copies across
// suspensions. Each stage number marks the end of one more wait.
Routine WaitOn(std::shared_ptr<Flag> flag, std::shared_ptr<AsyncOperation> op, RoutineHandle other, int& stage)
{
    co_yield flag;
    stage = 1;
    co_yield op;
    stage = 2;
    co_yield other;
    stage = 3;
    co_yield WaitUntil{[&stage] { return stage == 4; }};
    stage = 5;
}

TEST_F(RoutineTest, CustomInstructionsOperationsHandlesAndPredicatesArePolledOncePerFrame)
{
    auto flag = std::make_shared<Flag>();
    auto op = std::make_shared<AsyncOperation>();
    int n = 0;
    RoutineHandle counter = host->StartRoutine(Counter(n));
    int stage = 0;
    host->StartRoutine(WaitOn(flag, op, counter, stage));
    // Three polls after three frames show that yielding the instruction does not poll it; the
    // first poll comes in the next frame.
    Step(3);
    EXPECT_EQ(flag->polls, 3);
    flag->wait = false;
    Step();
    EXPECT_EQ(stage, 1);
    op->Finish();
    EXPECT_FALSE(op->isDone());
    Step(); // completes in this frame's async phase, after routines
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(stage, 1);
    Step();
    EXPECT_EQ(stage, 2);
    // Counter never returns, so stopping it is what makes its handle done and releases the routine
    // waiting on it.
    host->StopRoutine(counter);
    Step();
    EXPECT_EQ(stage, 3);
    stage = 4;
    Step();
    EXPECT_EQ(stage, 5);
}

} // namespace
