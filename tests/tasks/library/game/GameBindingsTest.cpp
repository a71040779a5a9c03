/*
 * Checks that one call to InstallGameBindings connects the game's own classes to the task library.
 * A manager template must then produce the game's trigger manager, and the installed parser
 * factory must understand the gameState lock element. The second half follows a trigger from XML
 * text through the parser into the shared settings, then hands its lock to the lock service. These
 * bindings sit in statics and singletons that outlive a test, so the fixture resets them
 * afterwards.
 */
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/Template.h"
#include "game/flow/loading/tasks/LoadSettingsLoadingTask.h"
#include "tasks/engine/locks/LockService.h"
#include "tasks/engine/locks/LockSettings.h"
#include "tasks/engine/triggers/TaskTriggersSettings.h"
#include "tasks/library/game/GameFlowAdapters.h"
#include "tasks/library/triggers/GameTaskTriggersManager.h"
#include "tests/tasks/library/support/LibraryTest.h"

using namespace Game::Tasks::Testing;

namespace {

class GameBindingsTest : public LibraryTest
{
protected:
    void TearDown() override
    {
        // An emptied factory means a later test gets a parser only if it installs one itself.
        Game::Loading::Tasks::LoadSettingsLoadingTask::SetTriggersParser(nullptr);
        Game::Tasks::GameServices::Clear();
        Corvane::Locks::LockService::Instance().SetCheckers({});
        Corvane::Locks::LockSettings::Instance().Clear();
        // Swapping in an empty map drops the definition "t" parsed below.
        Corvane::TaskTriggers::TaskTriggersSettings::Instance().SetDefinitions(
            std::make_shared<Corvane::TaskTriggers::TaskTriggerDefinitionMap>());
        LibraryTest::TearDown();
    }
};

TEST_F(GameBindingsTest, TheGameUsesItsTriggerClassesAndLockElements)
{
    Game::Tasks::InstallGameBindings();
    // The trigger manager the main scene makes is the game's.
    auto managerTemplate = Engine::Resources::LoadTemplate("Templates/Managers/TaskTriggersManager");
    ASSERT_TRUE(managerTemplate);
    Engine::SceneObject* made = Engine::Instantiate(*managerTemplate);
    EXPECT_NE(made->GetComponent<Game::TaskTriggers::GameTaskTriggersManager>(), nullptr);

    // The triggers file is read with the game's lock elements.
    const auto& factory = Game::Loading::Tasks::LoadSettingsLoadingTask::GetTriggersParser();
    ASSERT_TRUE(factory);
    SetResourceText("Data/task-triggers-config", R"(<config><taskTriggers>
        <taskTrigger name="t" taskName="T"><lock><gameState state="Loading"/></lock></taskTrigger>
        </taskTriggers></config>)");
    auto parser = factory("Data/task-triggers-config");
    Engine::Routine routine = parser->Parse();
    // Parsing advances only through MoveNext, so the routine is drained before "t" is looked up.
    while (routine.MoveNext()) {
    }
    auto trigger = Corvane::TaskTriggers::TaskTriggersSettings::Instance().GetTaskTriggerDefinition("t");
    ASSERT_TRUE(trigger);
    // Without a state machine in the scene the game counts as loading; no map or challenge state.
    ASSERT_TRUE(Game::Tasks::GameServices::gameLogic);
    EXPECT_EQ(Game::Tasks::GameServices::gameLogic->State(), Game::Tasks::GameState::Loading);
    EXPECT_EQ(Game::Tasks::GameServices::gameLogic->GetGameStateMain(), nullptr);
    EXPECT_EQ(Game::Tasks::GameServices::gameLogic->GetGameStateGamePlay(), nullptr);
    // The lock asks for state "Loading" and State() has just returned Loading, so the check
    // passes.
    EXPECT_TRUE(Corvane::Locks::LockService::Instance().CheckLock(trigger->Lock().get()));
}

} // namespace
