/*
 * Tests the manager that starts tasks when the locks of their triggers open, counts their runs in
 * the player's preferences and keeps a registry of animable components by id. SetUp loads two
 * tasks and two triggers from text and then creates the manager. The trigger tests change the game
 * state, the player or the lock checkers, ask for a check and step frames until the tasks have had
 * time to end; the counts show what ran.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/tween/Tweener.h"
#include "game/tasks/locks/GameLocks.h"
#include "game/tasks/triggers/BaseAnimableComponent.h"
#include "game/tasks/triggers/GameTaskTriggersManager.h"
#include "game/tasks/triggers/GameTaskTriggersService.h"
#include "player/facades/PlayerFacade.h"
#include "player/model/Player.h"
#include "player/model/PlayerPreferences.h"
#include "tasks/engine/locks/LockService.h"
#include "tasks/engine/locks/LockSettings.h"
#include "tasks/engine/triggers/TaskTriggersSettings.h"
#include "tasks/engine/triggers/TaskTriggersSettingsParser.h"
#include "tests/game/tasks/support/GameFixture.h"

using namespace Game::Tasks::Testing;
using Game::TaskTriggers::BaseAnimableComponent;
using Game::TaskTriggers::GameTaskTriggersManager;

namespace {

using Parser = Corvane::TaskTriggers::TaskTriggersSettingsParser<Game::Locks::Parsers::GameLockDto>;

// Fails by exception for any condition, to show that a broken check does not escape from the
// trigger service.
class ThrowingChecker : public Corvane::Locks::IUnlockChecker
{
public:
    bool CheckCondition(const Corvane::Locks::IUnlockDefinition&, Corvane::Locks::IOperationContext*) override
    {
        throw std::runtime_error("broken checker");
    }
};

class GameTaskTriggersTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // Checkers, lock settings and trigger definitions are global, so leftovers are dropped
        // before anything is loaded.
        Clear();
        FillPlayer(SampleWorld());
        Load(R"(
            task Hello { group consecutive { Corvane.Tasks.Subtasks.Misc.WaitFramesSubTask(frames: 1); } }
            task Other { group consecutive { Corvane.Tasks.Subtasks.Misc.WaitFramesSubTask(frames: 1); } }
        )");
        // "again" needs the main state and its own count at 0, so it runs once even though
        // onlyOnce is false. "repeat" stays open as long as the game is in GamePlay, so it starts
        // again after each end.
        SetResourceText(Parser::DefaultPath, R"(<config><taskTriggers>
            <taskTrigger name="again" taskName="Hello" onlyOnce="false">
              <lock><gameState state="Main"/><taskTriggerId id="again" equals="0"/></lock>
            </taskTrigger>
            <taskTrigger name="repeat" taskName="Other" onlyOnce="false" priority="-1">
              <lock><gameState state="GamePlay"/></lock>
            </taskTrigger>
          </taskTriggers></config>)");
        Parser parser(Parser::DefaultPath);
        parser.ParseNow();
        managerObject = Engine::SceneObject::Create("Triggers");
        // The manager comes last, when player, tasks and triggers are already in place.
        triggers = managerObject->AddComponent<GameTaskTriggersManager>();
    }
    void TearDown() override
    {
        Clear();
        GameFixture::TearDown();
    }
    static void Clear()
    {
        Corvane::Locks::LockService::Instance().SetCheckers({});
        Corvane::Locks::LockSettings::Instance().Clear();
        // An empty map rather than null, so code that reads the definitions still finds a map.
        Corvane::TaskTriggers::TaskTriggersSettings::Instance().SetDefinitions(
            std::make_shared<Corvane::TaskTriggers::TaskTriggerDefinitionMap>());
    }
    // An empty optional means the trigger has never been counted. The count is stored as text, so
    // tests compare with "1" and not with 1.
    static std::optional<std::string> Count(const std::string& name)
    {
        return Game::Facades::PlayerFacade::Instance().GetPreferences()->GetString("taskTrigger-" + name);
    }
    void RunTriggers()
    {
        triggers->BoundService()->CheckTriggers();
        // The tasks wait a single frame; the further steps leave room for their end to be handled
        // and counted.
        Step(4);
    }
    Engine::SceneObject* managerObject = nullptr;
    GameTaskTriggersManager* triggers = nullptr;
};

TEST_F(GameTaskTriggersTest, TriggeredTasksRunAndCountInThePlayerPreferences)
{
    ASSERT_EQ(GameTaskTriggersManager::GetInstance(), triggers);
    EXPECT_FALSE(triggers->SkipTaskTriggers());
    // Code that goes through the shared instance must reach the same service as the manager.
    EXPECT_EQ(Corvane::TaskTriggers::TaskTriggersService::SharedInstance(), triggers->BoundService());
    RunTriggers();
    EXPECT_EQ(Count("again"), "1");
    // The count is in the model at once: the "taskTriggerId" condition now keeps the trigger closed.
    RunTriggers();
    EXPECT_EQ(Count("again"), "1");

    // A trigger that is not only-once runs again after each end, each end counted once.
    logic->state = Game::Tasks::GameState::GamePlay;
    triggers->BoundService()->CheckTriggers();
    std::vector<std::string> seen;
    // Looks at the count after each frame and notes it only when it changes. A run counted twice
    // would go straight to "2" and fail the comparison below. The limit of 20 frames ends the loop
    // if the trigger does not repeat.
    for (int i = 0; i < 20 && seen.size() < 2; ++i) {
        Step();
        auto count = Count("repeat");
        if (count && (seen.empty() || seen.back() != *count)) {
            seen.push_back(*count);
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "2"}));
}

TEST_F(GameTaskTriggersTest, ACountThatIsNoNumberStartsAgainFromOne)
{
    Game::Facades::PlayerFacade::Instance().GetPreferences()->Set("taskTrigger-repeat", "x");
    // Text that is not a number reads as the given default 0, so the next run is counted as 0 + 1
    // = 1.
    EXPECT_EQ(triggers->BoundService()->GetInt("taskTrigger-repeat", 0), 0);
    logic->state = Game::Tasks::GameState::GamePlay;
    triggers->BoundService()->CheckTriggers();
    // Stops at the first change: the trigger stays open in this state, and further steps would let
    // the count go on to 2.
    for (int i = 0; i < 10 && Count("repeat") == "x"; ++i) {
        Step();
    }
    EXPECT_EQ(Count("repeat"), "1");
}

TEST_F(GameTaskTriggersTest, ResumeChecksOnlyOnceThePlayerStateIsThere)
{
    Game::PlayerData::Player::Instance().IsInitialized(false);
    // False means the application resumes. With the player not initialized the resume must not
    // start a check.
    triggers->OnApplicationPause(false);
    Step(4);
    EXPECT_FALSE(Count("again"));
    Game::PlayerData::Player::Instance().IsInitialized(true);
    // The player is ready now, but going into pause starts nothing either; only the resume that
    // follows does.
    triggers->OnApplicationPause(true);
    Step(4);
    EXPECT_FALSE(Count("again"));
    triggers->OnApplicationPause(false);
    Step(4);
    EXPECT_EQ(Count("again"), "1");
}

TEST_F(GameTaskTriggersTest, ALockThatThrowsIsClosedAndTheOthersAreStillChecked)
{
    // Replaces the whole set of checkers. Both triggers have a gameState condition, so both locks
    // meet the exception.
    Corvane::Locks::LockService::Instance().SetCheckers({{"gameState", std::make_shared<ThrowingChecker>()}});
    RunTriggers();
    EXPECT_FALSE(Count("again"));
    // The exception ends up in the log, while CheckTriggers returns normally.
    EXPECT_NE(Errors().find("broken checker"), std::string::npos) << Errors();
}

TEST_F(GameTaskTriggersTest, AnimableRegistry)
{
    Engine::SceneObject* a = Engine::SceneObject::Create("Stage-A");
    // No Id is set, so the component is registered under the name of its object.
    auto* first = a->AddComponent<BaseAnimableComponent>();
    EXPECT_EQ(triggers->GetAnimableComponent("Stage-A"), first);

    // A second component under the same id: logged, the first stays, and its removal leaves the first.
    Engine::SceneObject* b = Engine::SceneObject::Create("Stage-A");
    b->AddComponent<BaseAnimableComponent>();
    EXPECT_NE(Errors().find("Animable Component ID Stage-A already exists"), std::string::npos);
    EXPECT_EQ(triggers->GetAnimableComponent("Stage-A"), first);
    Engine::Object::DestroyImmediate(b);
    EXPECT_EQ(triggers->GetAnimableComponent("Stage-A"), first);
    Engine::Object::DestroyImmediate(a);
    EXPECT_EQ(triggers->FindAnimableComponent("Stage-A"), nullptr);

    // GetAnimableComponent returns null for an unknown id and also logs it as an error.
    EXPECT_EQ(triggers->GetAnimableComponent("nope"), nullptr);
    EXPECT_NE(Errors().find("Animable Component ID nope missing"), std::string::npos);
}

TEST_F(GameTaskTriggersTest, ManualRegistrationAndAnimations)
{
    Engine::SceneObject* o = Engine::SceneObject::Create("Slot");
    // Inactive while the component is set up, so ManualRegister and Id are in place before
    // activation, when the component would otherwise register itself.
    o->SetActive(false);
    auto* c = o->AddComponent<BaseAnimableComponent>();
    c->ManualRegister = true;
    c->Id = "slot-1";
    o->SetActive(true);
    EXPECT_EQ(triggers->FindAnimableComponent("slot-1"), nullptr);
    c->RegisterComponent();
    // Registering the same component again must leave it in the registry.
    c->RegisterComponent();
    EXPECT_EQ(triggers->FindAnimableComponent("slot-1"), c);

    o->transform().SetLocalScale({2, 2, 2});
    // "hide" and "show" only switch the object off and on; the scale of 2 survives both.
    c->DoAnimation("hide");
    EXPECT_FALSE(o->activeSelf());
    c->DoAnimation("show");
    EXPECT_TRUE(o->activeSelf());
    EXPECT_EQ(o->transform().localScale(), glm::vec3(2, 2, 2));
    c->DoAnimation("default");
    // A quarter of a second in, the scale lies between 1 and 1.2 although it was 2 before, so the
    // animation sets its own scale and does not multiply the old one.
    StepSeconds(0.25f);
    EXPECT_GT(o->transform().localScale().x, 1.0f);
    EXPECT_LT(o->transform().localScale().x, 1.2f);
    // "none" leaves the object at scale 1, neither where the animation stood nor at the earlier 2.
    c->DoAnimation("none");
    EXPECT_EQ(o->transform().localScale(), glm::vec3(1, 1, 1));
}

} // namespace
