/*
 * Checks the life of a scene singleton and the state machine built on the same base. The singleton
 * tests follow one instance from an early look-up through a refused duplicate to its removal and
 * replacement. The state tests let each logic object write its callbacks to a shared journal, and
 * compare that list to prove which callbacks ran and in what order. The fixture points the journal
 * at a fresh list before each test.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "foundation/core/SceneBehaviourSingleton.h"
#include "foundation/core/StateMachine.h"
#include "tests/support/HeadlessTest.h"

using namespace Engine;
using Corvane::Utils::SceneBehaviourSingleton;

namespace {

class Manager : public SceneBehaviourSingleton<Manager>
{
public:
    // A count and not a flag, so that a second initialisation would show.
    int initialized = 0;
    void Initialize() override { ++initialized; }
};

// Looks the manager up from its own wake-up, before the manager has woken.
class EarlyCaller : public Behaviour
{
public:
    Manager* seen = nullptr;
    void Awake() override { seen = Manager::Instance(); }
};

// Whether a missing singleton is logged depends on whether one of its type was initialised before.
// This type is never added to a scene, so it stays in the first case.
class Lonely : public SceneBehaviourSingleton<Lonely>
{};

class SingletonTest : public Testing::HeadlessTest
{};

TEST_F(SingletonTest, LookUpBeforeWakeInitialisesOnceAndDuplicatesAreRefused)
{
    SceneManager::RegisterScene("S", [](Scene&) {
        // Created first so that it wakes first: its look-up has to find the manager before the
        // manager's own wake-up, initialise it, and leave nothing for that wake-up to repeat.
        SceneObject::Create("Caller")->AddComponent<EarlyCaller>();
        SceneObject::Create("Manager")->AddComponent<Manager>();
    });
    SceneManager::LoadScene("S");
    Manager* m = Manager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(SceneObject::Find("Caller")->GetComponent<EarlyCaller>()->seen, m);
    EXPECT_EQ(m->initialized, 1);

    auto* second = SceneObject::Create("Second")->AddComponent<Manager>();
    EXPECT_TRUE(log().Contains(LogType::Error, "Two instances of the same singleton 'Second (Manager)'"));
    // The duplicate remains in the scene but is neither initialised nor handed out.
    EXPECT_EQ(second->initialized, 0);
    EXPECT_EQ(Manager::Instance(), m);

    // Destroying the unregistered duplicate keeps the live one registered and initialised once.
    Object::DestroyImmediate(&second->gameObject());
    EXPECT_EQ(Manager::Instance(), m);
    EXPECT_EQ(m->initialized, 1);

    // Destroying the registered one forgets it; a new one registers and initialises again.
    Object::DestroyImmediate(&m->gameObject());
    EXPECT_FALSE(Manager::IsReady());
    // Null without a log entry, as objects may well look for a manager that has already been
    // destroyed.
    EXPECT_EQ(Manager::Instance(), nullptr);
    EXPECT_FALSE(log().Contains(LogType::Error, "Missing Singleton")); // one was initialised before
    auto* again = SceneObject::Create("Again")->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), again);
    EXPECT_EQ(again->initialized, 1);
}

TEST_F(SingletonTest, MissingSingletonIsLoggedAtEveryCallUntilOneWasInitialised)
{
    EXPECT_EQ(Lonely::Instance(), nullptr);
    EXPECT_EQ(Lonely::Instance(), nullptr);
    // The message is not limited to the first miss: two calls give two entries.
    EXPECT_EQ(log().CountContaining("Missing Singleton 'Lonely'"), 2);
}

enum class GameState
{
    Loading = 0,
    Main = 1,
    GamePlay = 2,
};
const char* EnumName(GameState s)
{
    switch (s) {
    case GameState::Loading:
        return "Loading";
    case GameState::Main:
        return "Main";
    case GameState::GamePlay:
        return "GamePlay";
    }
    return "?";
}

// The machine creates the logic objects itself from their types, so they reach the list through
// this global. The callbacks do not check it for null, so it must be set before a machine wakes.
std::vector<std::string>* journal = nullptr;

class Logic : public Corvane::Utils::StateLogic<GameState, Logic>
{
public:
    std::string id;
    void OnEnterState() override { journal->push_back(id + ".enter"); }
    void OnExitState() override { journal->push_back(id + ".exit"); }
    // The counter is raised before the callback, so the first update after entering writes 1.
    void OnUpdateState() override { journal->push_back(id + ".update" + std::to_string(stateUpdatesCount)); }
};
class LoadingLogic : public Logic
{
public:
    LoadingLogic() { id = "Loading"; }
};
class MainLogic : public Logic
{
public:
    MainLogic() { id = "Main"; }
};

class Machine : public Corvane::Utils::StateMachineSceneBehaviourSingleton<Machine, GameState, Logic>
{
public:
    GameState GetDefaultState() override { return GameState::Loading; }
    // GamePlay gets no logic on purpose: a test below switches to it to see how a gap is handled.
    void OnSetupStates() override
    {
        AddState<LoadingLogic>(GameState::Loading);
        AddState<MainLogic>(GameState::Main);
    }
};

class StateMachineTest : public Testing::HeadlessTest
{
protected:
    std::vector<std::string> lines;
    void SetUp() override
    {
        HeadlessTest::SetUp();
        journal = &lines;
    }
};

TEST_F(StateMachineTest, EntersTheDefaultStateOnWakeAndCountsUnscaledTime)
{
    auto* m = SceneObject::Create("Logic")->AddComponent<Machine>();
    EXPECT_EQ(lines, (std::vector<std::string>{"Loading.enter"}));
    // Scaled time now stands still, yet two steps of 0.25 s must still add up to 0.5 s in the
    // state.
    Time::SetTimeScale(0.0f);
    Step(2, 0.25f);
    EXPECT_FLOAT_EQ(m->StateTime(), 0.5f);
    EXPECT_EQ(lines.back(), "Loading.update2");
}

TEST_F(StateMachineTest, ReenteringTheCurrentStateRestartsItAndAnUnregisteredStateIsLogged)
{
    auto* m = SceneObject::Create("Logic")->AddComponent<Machine>();
    // Brings the update counter above zero, so that its reset on re-entry can be seen.
    Step(3);
    lines.clear();
    // Switching to the current state is not ignored: it leaves and enters again.
    m->SwitchToState(GameState::Loading);
    EXPECT_EQ(lines, (std::vector<std::string>{"Loading.exit", "Loading.enter"}));
    EXPECT_EQ(m->StateLogic()->stateUpdatesCount, 0);
    Step();
    EXPECT_EQ(lines.back(), "Loading.update1");

    lines.clear();
    m->SwitchToState(GameState::GamePlay);
    // The old state is left before the missing logic is noticed. The switch is not undone: the
    // machine stays in GamePlay with null logic.
    EXPECT_EQ(lines, (std::vector<std::string>{"Loading.exit"}));
    EXPECT_TRUE(log().Contains(LogType::Error, "Missing GameStateLogic for state GamePlay"));
    EXPECT_EQ(m->State(), GameState::GamePlay);
    EXPECT_EQ(m->StateLogic(), nullptr);
    // Updating without logic must do nothing and must not dereference the null.
    Step();
    EXPECT_EQ(lines.size(), 1u);
    // A state without logic can still be left; it has no exit callback to run.
    m->SwitchToState(GameState::Main);
    EXPECT_EQ(lines.back(), "Main.enter");
}

TEST_F(StateMachineTest, AddingAStateTwiceFails)
{
    // Built on the plain machine, which needs no scene object. Its states are set up inside Init,
    // so that call is where the second AddState throws.
    struct Twice : Corvane::Utils::StateMachine<GameState, Logic>
    {
        void OnSetupStates() override
        {
            AddState<MainLogic>(GameState::Main);
            AddState<MainLogic>(GameState::Main);
        }
    } twice;
    EXPECT_THROW(twice.Init(GameState::Main), std::invalid_argument);
}

} // namespace
