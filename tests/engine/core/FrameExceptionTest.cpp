// Exceptions thrown from hooks, routine steps and frame callbacks are logged and the frame goes on.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/routines/Routine.h"
#include "tests/support/HeadlessTest.h"

using namespace Engine;

namespace {

// A type of its own, so that the log can be checked for the name of the thrown type and not just
// for its message.
class HookError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Throws from the hook named in throwIn; counts its updates.
class Thrower : public Behaviour
{
public:
    // Static, so a test can name the hook before the component exists, in time for Awake.
    static inline std::string throwIn;
    int updates = 0;
    int lateUpdates = 0;
    void Awake() override { Maybe("Awake"); }
    void Start() override { Maybe("Start"); }
    void Update() override
    {
        // Counted before the throw, so an update that breaks is counted too.
        ++updates;
        Maybe("Update");
    }
    void LateUpdate() override
    {
        ++lateUpdates;
        Maybe("LateUpdate");
    }
    void OnDestroy() override { Maybe("OnDestroy"); }

private:
    void Maybe(const char* hook)
    {
        if (throwIn == hook)
            throw HookError(std::string("broken ") + hook);
    }
};

// A bystander that never throws; its count shows whether frames still reach other objects.
class Counter : public Behaviour
{
public:
    int updates = 0;
    void Update() override { ++updates; }
};

using FrameExceptionTest = Testing::HeadlessTest;

TEST_F(FrameExceptionTest, AHookThatThrowsIsLoggedWithTypeAndMessageAndTheFrameGoesOn)
{
    for (const char* hook : {"Awake", "Start", "Update", "LateUpdate", "OnDestroy"}) {
        SCOPED_TRACE(hook);
        // Cleared each round, so a message from an earlier hook cannot satisfy the checks.
        log().Clear();
        Thrower::throwIn = hook;
        auto* thrower = SceneObject::Create("thrower")->AddComponent<Thrower>();
        Ref<Thrower> ref(thrower);
        auto* other = SceneObject::Create("other")->AddComponent<Counter>();
        Step(2);
        Object::Destroy(&thrower->gameObject());
        Step();
        // Two frames with the thrower alive and one after its destruction was asked for: 2 + 1 =
        // 3, whichever hook threw.
        EXPECT_EQ(other->updates, 3);
        EXPECT_TRUE(log().Contains(LogType::Exception, std::string(hook) + ": ")) << Testing::Dump(log());
        EXPECT_TRUE(log().Contains(LogType::Exception, "HookError: broken " + std::string(hook)))
            << Testing::Dump(log());
        Object::Destroy(&other->gameObject());
        Step();
    }
    // The name is static and would otherwise make throwers in later tests throw.
    Thrower::throwIn.clear();
}

TEST_F(FrameExceptionTest, ARoutineStepOrAFrameCallbackThatThrowsStopsOnlyItself)
{
    auto* owner = SceneObject::Create("owner")->AddComponent<Counter>();
    int steps = 0;
    // The counter is passed as a parameter, not captured: the lambda object is gone after this
    // statement, while the coroutine runs on and its reference to steps stays valid.
    owner->StartRoutine([](int& n) -> Routine {
        ++n;
        co_yield nullptr;
        throw std::out_of_range("step out of range");
    }(steps));
    int hookRuns = 0;
    // Throws in every frame yet stays registered, so three frames give three runs.
    auto token = Application::AddFrameHook(FramePhase::AfterUpdate, [&] {
        ++hookRuns;
        throw std::logic_error("hook broke");
    });
    auto op = std::make_shared<AsyncOperation>();
    op->completed().Add([](AsyncOperation&) { throw std::runtime_error("completion broke"); });
    // The callback's exception must end up in the log; one that escaped from here would fail the
    // test.
    op->Finish();
    Step(3);
    // The hook refers to a local counter, so it is removed before the test ends.
    Application::RemoveFrameHook(FramePhase::AfterUpdate, token);
    // The routine counts once, yields, and throws when resumed; it is not started again in the
    // frames that follow.
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(hookRuns, 3);
    EXPECT_EQ(owner->updates, 3);
    EXPECT_TRUE(log().Contains(LogType::Exception, "std::out_of_range: step out of range")) << Testing::Dump(log());
    EXPECT_TRUE(log().Contains(LogType::Exception, "frame hook: std::logic_error: hook broke"));
    EXPECT_TRUE(log().Contains(LogType::Exception, "std::runtime_error: completion broke"));
}

} // namespace
