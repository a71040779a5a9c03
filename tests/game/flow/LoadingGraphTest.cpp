// The loading graph: order, side-by-side tasks, progress, completion, cancellation and failures.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "foundation/core/RoutineRunner.h"
#include "game/flow/loading/LoadingTaskContainer.h"
#include "tests/support/HeadlessTest.h"

namespace {

using Game::Loading::LoadingTask;
using Game::Loading::LoadingTaskContainer;
using Game::Loading::TaskState;

// Set to the running fixture's lines in SetUp and back to null in TearDown. StubTask::Update
// dereferences it without a check, so a stub may run only between those two calls.
std::vector<std::string>* journal = nullptr;

// Runs for a given number of frames (0: ends without yielding); "throws" fails in its first step.
class StubTask : public LoadingTask
{
public:
    StubTask(std::string name, float weight, int frames, bool throws = false)
        : LoadingTask(weight), name(std::move(name)), frames(frames), throws(throws)
    {}
    std::string Name() const override { return name; }
    // The co_yield in the loop makes this a coroutine even when frames is 0; the loop body is then
    // skipped and the routine ends in the step that starts it. With frames 2 it gives up control
    // twice before the end entry is written.
    Engine::Routine Update() override
    {
        journal->push_back("start " + name);
        // The throw comes after the start entry, so a failing stub leaves "start" in the journal
        // without a matching "end".
        if (throws)
            throw std::runtime_error("broken data");
        for (int i = 0; i < frames; ++i) {
            Engine::YieldValue wait = Engine::WaitForEndOfFrame{};
            co_yield wait;
        }
        journal->push_back("end " + name);
    }

    std::string name;
    int frames;
    bool throws;
};

// Gathers what the graphs do in two places: the stubs write their order into lines through
// journal, and the completion callback counts in completions. Both are members, so each test
// begins with an empty journal and a count of zero.
class LoadingGraphTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        journal = &lines;
        Engine::SceneObject::Create("RoutineRunner")->AddComponent<Game::Utils::RoutineRunner>();
    }
    void TearDown() override
    {
        // The vector dies with the fixture, so the pointer is cleared here and does not dangle
        // into the next test.
        journal = nullptr;
        HeadlessTest::TearDown();
    }

    // The callback captures the fixture, so a graph must not complete after the test object is
    // gone. Counting calls instead of setting a flag lets a test notice a second completion.
    std::shared_ptr<LoadingTaskContainer> Graph()
    {
        return std::make_shared<LoadingTaskContainer>([this] { ++completions; });
    }
    static std::shared_ptr<StubTask> Stub(const std::string& name, float weight, int frames, bool throws = false)
    {
        return std::make_shared<StubTask>(name, weight, frames, throws);
    }

    // The start-up graph's shape: ids, weights and prerequisites, with tasks of the given lengths.
    std::shared_ptr<LoadingTaskContainer> StartUpShape(int networkFrames)
    {
        auto graph = Graph();
        graph->AddTask("loadProperties", Stub("LoadProperties", 1, 0));
        graph->AddTask("loadSettings", Stub("LoadSettings", 1, 1)).AddDependencies({"loadProperties"});
        graph->AddTask("configLogging", Stub("ConfigLogging", 0.1f, 0)).AddDependencies({"loadSettings"});
        // Five times the network length, while the chain signUp, getPlayerState, cacheBlueprints
        // needs three times. With networkFrames 2 that is 10 waits against 6, which is why this
        // task can be expected to end last.
        graph->AddTask("ironSource", Stub("IronSource", 5, networkFrames * 5)).AddDependencies({"configLogging"});
        graph->AddTask("signUp", Stub("SignUp", 10, networkFrames)).AddDependencies({"configLogging"});
        graph->AddTask("getPlayerState", Stub("GetPlayerState", 10, networkFrames)).AddDependencies({"signUp"});
        // Shares its prerequisite with getPlayerState but has no waits, so signUp releases one
        // task that ends at once and one that keeps running.
        graph->AddTask("getProducts", Stub("GetProducts", 10, 0)).AddDependencies({"signUp"});
        graph->AddTask("cacheBlueprints", Stub("CacheBlueprints", 10, networkFrames))
            .AddDependencies({"getPlayerState"});
        return graph;
    }

    std::vector<std::string> lines;
    int completions = 0;
};

TEST_F(LoadingGraphTest, AnEmptyGraphCompletesWithinExecute)
{
    auto graph = Graph();
    graph->Execute();
    EXPECT_TRUE(graph->IsCompleted());
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(log().Contains("Executing loading tasks"));
    EXPECT_TRUE(log().Contains("Loading tasks completed"));
    // Progress stays at zero for a graph without weights, even a completed one, so a caller must
    // use IsCompleted and not a progress of 1 to detect the end.
    EXPECT_FLOAT_EQ(graph->Progress(), 0.0f);
}

TEST_F(LoadingGraphTest, TasksWithoutWaitsCompleteInsideExecuteAndStartTheirDependants)
{
    auto graph = Graph();
    graph->AddTask("b", Stub("B", 1, 0)).AddDependencies({"a"});
    graph->AddTask("a", Stub("A", 1, 0));
    graph->AddTask("c", Stub("C", 1, 0)).AddDependencies({"missing"});
    // No Step follows, so the whole chain has to finish before Execute returns. The end of A
    // releases B, and B is taken before C, as in the order they were added.
    graph->Execute();
    // B waits for A although it was added first; a dependency that names no task does not block C.
    EXPECT_EQ(lines, (std::vector<std::string>{"start A", "end A", "start B", "end B", "start C", "end C"}));
    EXPECT_TRUE(graph->IsCompleted());
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(log().Contains("Running A"));
    EXPECT_TRUE(log().Contains("A completed"));
}

TEST_F(LoadingGraphTest, TheStartUpGraphRunsInItsOrderAndReportsTheWeightedProgress)
{
    auto graph = StartUpShape(2);
    graph->Execute();
    // loadProperties has no waits and ends inside Execute, giving 1 of the total weight 1 + 1 +
    // 0.1 + 5 + 10 + 10 + 10 + 10 = 47.1. loadSettings is still in its single wait and counts for
    // nothing yet.
    EXPECT_FLOAT_EQ(graph->Progress(), 1.0f / 47.1f);
    // This one frame ends loadSettings, runs configLogging from start to end and starts both tasks
    // that depend on it.
    Step();
    // After properties, settings and logging: 2.1 of 47.1; signUp and ironSource run side by side.
    EXPECT_FLOAT_EQ(graph->Progress(), 2.1f / 47.1f);
    EXPECT_EQ(graph->GetTask("signUp")->State(), TaskState::Running);
    EXPECT_EQ(graph->GetTask("ironSource")->State(), TaskState::Running);
    EXPECT_EQ(graph->GetTask("getPlayerState")->State(), TaskState::Waiting);
    // The limit of 20 frames turns a stalled graph into a failed assertion instead of an endless
    // loop. The longest task needs 10 waits.
    for (int i = 0; i < 20 && !graph->IsCompleted(); ++i)
        Step();
    ASSERT_TRUE(graph->IsCompleted());
    EXPECT_FLOAT_EQ(graph->Progress(), 1.0f);
    EXPECT_EQ(completions, 1);
    // Gives a line's index in the journal. A line that was not written gets lines.size(), which is
    // greater than the index of any entry present.
    auto at = [this](const std::string& line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
    EXPECT_LT(at("end SignUp"), at("start GetPlayerState"));
    EXPECT_LT(at("end SignUp"), at("start GetProducts"));
    EXPECT_LT(at("end GetPlayerState"), at("start CacheBlueprints"));
    // ironSource is the longest: the graph completes only after it.
    EXPECT_LT(at("end CacheBlueprints"), at("end IronSource"));
    // Nothing runs twice and a scan after completion calls nothing again.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "start SignUp"), 1);
    graph->Execute();
    EXPECT_EQ(completions, 1);
}

TEST_F(LoadingGraphTest, AddingAnIdTwiceFails)
{
    auto graph = Graph();
    graph->AddTask("a", Stub("A", 1, 0));
    // The second stub has another name, so the refusal rests on the id alone. It comes from
    // AddTask itself, before anything is executed.
    EXPECT_THROW(graph->AddTask("a", Stub("A2", 1, 0)), std::invalid_argument);
}

TEST_F(LoadingGraphTest, ACancelledOrDroppedGraphStopsItsTasksAndNeverCompletes)
{
    auto graph = Graph();
    graph->AddTask("a", Stub("A", 1, 3));
    graph->AddTask("b", Stub("B", 1, 0)).AddDependencies({"a"});
    graph->Execute();
    // A has started and is inside its three waits at this point, so the cancellation hits a
    // running task and not a waiting one.
    graph->Cancel();
    // Six frames are more than A's three waits, so a routine that survived the cancellation would
    // have ended by now and released B.
    Step(6);
    EXPECT_FALSE(graph->IsCompleted());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "start B"), 0);

    auto dropped = Graph();
    dropped->AddTask("c", Stub("C", 1, 2));
    dropped->Execute();
    // Gives up the test's only reference while C is still waiting. The six frames below would be
    // enough for its two waits if it went on running.
    dropped.reset();
    Step(6);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(log().Contains("C completed"));
}

TEST_F(LoadingGraphTest, ATaskThatThrowsIsLoggedAndReportedAndTheGraphDoesNotComplete)
{
    auto graph = Graph();
    std::vector<std::string> failures;
    graph->SetFailedAction(
        [&](const std::string& name, const std::string& message) { failures.push_back(name + ": " + message); });
    graph->AddTask("a", Stub("Broken", 1, 0, true));
    graph->AddTask("b", Stub("After", 1, 0)).AddDependencies({"a"});
    graph->Execute();
    Step(2);
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "Broken failed: std::runtime_error: broken data"))
        << Engine::Testing::Dump(log());
    // The message holds the exception's type followed by its text. Comparing the whole vector also
    // shows that the action was called once and not for the dependant.
    EXPECT_EQ(failures, std::vector<std::string>{"Broken: std::runtime_error: broken data"});
    EXPECT_FALSE(graph->IsCompleted());
    // A failed prerequisite does not count as completed, so the task behind it is not started.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "start After"), 0);
}

} // namespace
