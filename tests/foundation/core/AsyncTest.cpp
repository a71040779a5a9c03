/*
 * Checks the polled results, the coroutine helpers and the asset loading. The AsyncResult tests
 * need no scene: they poll by hand and see how the wrappers react. The others use a fixture with a
 * RoutineRunner, where Execute runs a routine up to its first pause and Step lets frames pass.
 * Tests of timing replace the real-time source with a local clock and take it out again before
 * they return.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Texture2D.h"
#include "foundation/core/AssetsManager.h"
#include "foundation/core/AsyncResult.h"
#include "foundation/core/Enumerators.h"
#include "foundation/core/ManagersInstantiator.h"
#include "foundation/core/RoutineRunner.h"
#include "tests/support/HeadlessTest.h"

using namespace Engine;
using namespace Game::Utils;

namespace {

TEST(AsyncResultTest, TheFirstCompletionWins)
{
    AsyncResult<int> a;
    EXPECT_TRUE(a.keepWaiting());
    EXPECT_FLOAT_EQ(a.Progress(), 0.0f);
    a.FillData(3);
    // The result is already complete, so this error and the value after it are dropped without an
    // exception.
    a.SetError("server.error", "late");
    a.FillData(4);
    EXPECT_TRUE(a.Success());
    EXPECT_EQ(a.Data(), 3);
    EXPECT_TRUE(a.ErrorCode().empty());
    EXPECT_FLOAT_EQ(a.Progress(), 1.0f);

    auto b = AsyncResult<int>::WithError("timeout", "Operation timed out");
    b->FillData(9);
    EXPECT_TRUE(b->Failed());
    // A failed result still answers Data, with the default value of the type, so callers have to
    // check Success first.
    EXPECT_EQ(b->Data(), 0);
    EXPECT_EQ(b->ErrorCode(), "timeout");
    EXPECT_FALSE(AsyncResult<int>::WithData(1)->keepWaiting());

    // The callback counts only while the result is pending; once complete, even by failure,
    // progress is 1.
    AsyncResult<int> withProgress([] { return 0.4f; });
    EXPECT_FLOAT_EQ(withProgress.Progress(), 0.4f);
    withProgress.SetError("x", "y");
    EXPECT_FLOAT_EQ(withProgress.Progress(), 1.0f);
}

TEST(AsyncResultTest, MapWrapperMapsOnPollAndReportsFailures)
{
    auto source = std::make_shared<AsyncResult<int>>();
    int calls = 0;
    // The mapping runs when the wrapper is polled, not when the source completes, and its result
    // is kept: Success and Data together cost one call.
    MapAsyncResultWrapper<int, std::string> map(source, [&](const int& v) {
        ++calls;
        if (v < 0)
            throw std::runtime_error("negative");
        return std::to_string(v * 2);
    });
    EXPECT_FALSE(map.IsDone());
    source->FillData(21);
    EXPECT_TRUE(map.Success());
    EXPECT_EQ(map.Data(), "42");
    EXPECT_EQ(calls, 1);

    // An exception from the mapping does not reach the poller. It becomes a failure with the code
    // "exception" and the text of what().
    auto bad = AsyncResult<int>::WithData(-1);
    MapAsyncResultWrapper<int, std::string> thrown(bad, [](const int& v) -> std::string {
        if (v < 0)
            throw std::runtime_error("negative");
        return "";
    });
    EXPECT_TRUE(thrown.Failed());
    EXPECT_EQ(thrown.ErrorCode(), "exception");
    EXPECT_EQ(thrown.ErrorMessage(), "negative");

    // A failed source passes on its own error code, and the mapping is not called.
    auto failed = AsyncResult<int>::WithError("server.error", "500");
    bool mapped = false;
    MapAsyncResultWrapper<int, std::string> passed(failed, [&](const int&) {
        mapped = true;
        return std::string("x");
    });
    EXPECT_TRUE(passed.Failed());
    EXPECT_EQ(passed.ErrorCode(), "server.error");
    EXPECT_EQ(passed.Data(), "");
    EXPECT_FALSE(mapped);
}

TEST(AsyncResultTest, TimeWrapperFailsOnlyOnAPollAfterTheTimeOut)
{
    double clock = 10.0;
    Time::SetRealtimeSource([&] { return clock; });
    auto never = std::make_shared<AsyncResult<int>>();
    // The limit counts from construction: 10 + 2 = 12, and the poll at exactly 12 still waits.
    TimeAsyncResultWrapper<int> wrapper(never, 2.0);
    clock = 12.0;
    EXPECT_FALSE(wrapper.IsDone()); // not strictly later yet
    clock = 12.5;
    EXPECT_TRUE(wrapper.Failed());
    EXPECT_EQ(wrapper.ErrorCode(), "timeout");
    EXPECT_EQ(wrapper.ErrorMessage(), "Operation timed out");
    // The time-out is final, although the source now has its value.
    never->FillData(1);
    EXPECT_TRUE(wrapper.Failed());

    auto late = std::make_shared<AsyncResult<int>>();
    // Made at 12.5, so the limit is 13.5. The first poll comes at 20, long past it, and still
    // succeeds because the source is looked at before the clock.
    TimeAsyncResultWrapper<int> racing(late, 1.0);
    clock = 20.0;
    late->FillData(5); // done by the time of the poll: the source wins
    EXPECT_TRUE(racing.Success());
    EXPECT_EQ(racing.Data(), 5);
    // The installed lambda refers to the local clock, so it must not outlive this test.
    Time::SetRealtimeSource(nullptr);
}

class AsyncRoutineTest : public Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        // Execute is called without an object, so a runner has to be in the scene before the test
        // bodies start.
        SceneObject::Create("RoutineRunner")->AddComponent<RoutineRunner>();
    }
};

TEST_F(AsyncRoutineTest, BatchEnumeratorRunsStepsWithinTheBudgetOfAFrame)
{
    double clock = 0;
    Time::SetRealtimeSource([&] { return clock; });
    int count = 0;
    // Each source step takes 0.1 s; the clock is read every third step; the budget is 0.25 s.
    auto source = [&]() -> Routine {
        for (int i = 0; i < 20; ++i) {
            ++count;
            clock += 0.1;
            co_yield nullptr;
        }
    };
    RoutineRunner::Execute(BatchEnumerator(source(), 0.25f, 2));
    // First frame: steps 1-3 read the clock at step 3 (0.3 s > 0.25 s) and stop.
    EXPECT_EQ(count, 3);
    Step();
    // The budget starts afresh in each frame, so three more steps fit.
    EXPECT_EQ(count, 6);

    int waits = 0;
    auto waiting = [&]() -> Routine {
        for (int i = 0; i < 3; ++i) {
            ++waits;
            co_yield WaitForSeconds{0.0f};
        }
    };
    // With 100 s to spend and several steps allowed between clock readings, only the yielded wait
    // can end this batch after one step.
    RoutineRunner::Execute(BatchEnumerator(waiting(), 100.0f, 5));
    EXPECT_EQ(waits, 1); // a wait instruction stops the batch at once
    Time::SetRealtimeSource(nullptr);
}

TEST_F(AsyncRoutineTest, SafeEnumeratorStopsAtTheFirstExceptionAndReports)
{
    int steps = 0;
    std::string caught;
    auto source = [&]() -> Routine {
        ++steps;
        co_yield nullptr;
        throw std::runtime_error("bad step");
    };
    RoutineHandle h =
        RoutineRunner::Execute(SafeEnumerator(source(), [&](const std::exception& e) { caught = e.what(); }));
    // The first step ran inside Execute; the throw comes when the routine is resumed in a later
    // frame.
    Step(2);
    EXPECT_EQ(caught, "bad step");
    EXPECT_TRUE(h.IsDone());
    // Without a handler the exception goes to the log instead, and still does not escape into the
    // frame loop.
    RoutineRunner::Execute(SafeEnumerator(source()));
    Step(2);
    EXPECT_TRUE(log().Contains(LogType::Exception, "bad step"));
}

TEST_F(AsyncRoutineTest, PoolConsumerWorksEachItemOnceInQueueOrder)
{
    std::vector<std::string> order;
    // The item is a reference used again after the pause, so the consumer has to keep it alive
    // until the routine ends.
    auto consume = [&](const int& item) -> Routine {
        order.push_back("start" + std::to_string(item));
        co_yield nullptr;
        order.push_back("end" + std::to_string(item));
    };
    PoolConsumer<int> three(3, {1, 2}, consume);
    EXPECT_EQ(three.size(), 2);

    // With one worker an item starts only after the one before it has ended, which fixes the whole
    // order.
    PoolConsumer<int> one(1, {1, 2, 3}, consume);
    RoutineHandle h = one.Execute();
    Step(5);
    EXPECT_TRUE(h.IsDone());
    EXPECT_EQ(order, (std::vector<std::string>{"start1", "end1", "start2", "end2", "start3", "end3"}));

    order.clear();
    PoolConsumer<int> two(2, {1, 2, 3}, consume);
    RoutineHandle h2 = two.Execute();
    // Both workers start inside Execute; item 3 waits until one of them is free. How the rest
    // interleaves is left open, and only the six entries are counted.
    EXPECT_EQ(order, (std::vector<std::string>{"start1", "start2"}));
    Step(3);
    EXPECT_TRUE(h2.IsDone());
    EXPECT_EQ(order.size(), 6u);

    PoolConsumer<int> none(2, {}, consume);
    // An empty queue is finished at once, without a frame passing.
    EXPECT_TRUE(none.Execute().IsDone());
}

using Corvane::Utils::Assets::AssetsManager;

TEST_F(AsyncRoutineTest, AssetsManagerDropsExtensionsAndLogsMisses)
{
    // Resources are stored without an extension, so both paths below lead to this text.
    SetResourceText("Data/settings", "x=1");
    auto a = AssetsManager::LoadText("Data/settings.txt");
    auto b = AssetsManager::LoadText("Data/settings");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->text(), b->text());
    EXPECT_EQ(AssetsManager::LoadText("Data/none.txt"), nullptr);
    // The message keeps the path as it was asked for, extension included.
    EXPECT_TRUE(log().Contains(LogType::Error, "TestWarning - Asset not found: Data/none.txt"));

    Resources::RegisterTemplate("Templates/Plain", [](SceneObject&) {});
    // Here the dot belongs to the registered name, so dropping everything after it must not make
    // the template unreachable.
    Resources::RegisterTemplate("Templates/With.dot", [](SceneObject&) {});
    EXPECT_NE(AssetsManager::LoadTemplate("Templates/Plain"), nullptr);
    EXPECT_NE(AssetsManager::LoadTemplate("Templates/With.dot"), nullptr);
    // A folder without matches gives null, not an empty list, so callers must check before
    // looping.
    EXPECT_EQ(AssetsManager::LoadAll<TextAsset>("Nowhere"), nullptr);
    // Templates are registered globally, so they are cleared to keep them out of later tests.
    Resources::ClearTemplates();
}

TEST_F(AsyncRoutineTest, AssetsManagerLoadsTheGenericAssetType)
{
    auto texture = std::make_shared<Engine::Texture2D>(2, 2);
    Engine::RenderAssets::AddTexture("Textures/Tile", texture);
    // The very object that was added comes back, not a copy.
    EXPECT_EQ(AssetsManager::Load("Textures/Tile.png"), texture);
    SetResourceText("Materials/Plain", R"({"colors": {"_Color": [1, 0, 0, 1]}})");
    // Load returns the general asset type, so the cast also proves that the JSON text was turned
    // into a material.
    auto material = std::dynamic_pointer_cast<Engine::Material>(AssetsManager::Load("Materials/Plain"));
    ASSERT_TRUE(material);
    EXPECT_EQ(material->GetColor("_Color"), Engine::Color(1, 0, 0, 1));
    SetResourceText("Data/words", "not an asset of the engine");
    // Cleared so that the count of two covers just the failing loads below: a text that is no
    // asset, and a path with nothing behind it.
    log().Clear();
    EXPECT_EQ(AssetsManager::Load("Data/words"), nullptr);
    EXPECT_EQ(AssetsManager::Load("Data/none"), nullptr);
    EXPECT_EQ(log().Count(LogType::Error), 2) << Engine::Testing::Dump(log());
    EXPECT_TRUE(log().Contains(LogType::Error, "TestWarning - Asset not found: Data/none"));
}

TEST_F(AsyncRoutineTest, AssetsManagerLoadsAsynchronously)
{
    SetResourceText("Data/later", "text");
    auto request = AssetsManager::LoadAsync<TextAsset>("Data/later.txt");
    auto missing = AssetsManager::LoadAsync<TextAsset>("Data/none");
    std::shared_ptr<TextAsset> seen;
    // The handler reads the asset through the request, so the asset must be set before the
    // handlers are called.
    request->completed().Add([&](Engine::AsyncOperation&) { seen = request->As<TextAsset>(); });
    // Even an asset that is already at hand arrives a frame later, so callers have time to add
    // handlers.
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->asset(), nullptr);
    Step();
    ASSERT_TRUE(request->isDone());
    ASSERT_TRUE(seen) << "the asset is there for the completion handlers";
    EXPECT_EQ(seen->text(), "text");
    // A miss completes like a hit, but with a null asset, which is the only sign of it.
    EXPECT_TRUE(missing->isDone());
    EXPECT_EQ(missing->asset(), nullptr);
    EXPECT_EQ(log().Count(LogType::Error), 0) << "an asynchronous miss is not logged";
}

TEST_F(AsyncRoutineTest, ManagersInstantiatorCreatesOnlyMissingManagersNamedLikeTheirTemplates)
{
    Resources::RegisterTemplate("Templates/Managers/Sound", [](SceneObject&) {});
    Resources::RegisterTemplate("Templates/Managers/Tasks", [](SceneObject&) {});
    // An object of this name already exists, so the Sound template must be skipped.
    SceneObject::Create("Sound");
    auto* starter = SceneObject::Create("Managers");
    // Kept inactive while the lists are filled, because the instantiator does its work when it
    // wakes.
    starter->SetActive(false);
    auto* mi = starter->AddComponent<Corvane::Utils::ManagersInstantiator>();
    mi->templatesToInstantiate = {Resources::LoadTemplate("Templates/Managers/Sound"),
                                  Resources::LoadTemplate("Templates/Managers/Tasks")};
    // Listed here, Tasks is created at the root of the scene and not under the starter, which
    // therefore ends without children.
    mi->templatesToNotNest = {Resources::LoadTemplate("Templates/Managers/Tasks")};
    starter->SetActive(true);
    SceneObject* tasks = SceneObject::Find("Tasks");
    ASSERT_NE(tasks, nullptr);
    EXPECT_EQ(tasks->parent(), nullptr);
    EXPECT_EQ(starter->children().size(), 0u);

    auto* second = SceneObject::Create("Managers2");
    second->SetActive(false);
    auto* fr = second->AddComponent<Corvane::Utils::ManagersInstantiatorFromResources>();
    fr->ResourcesPath = "Templates/Managers";
    second->SetActive(true);
    EXPECT_EQ(second->children().size(), 0u); // both exist by name already
    Resources::ClearTemplates();
}

} // namespace
