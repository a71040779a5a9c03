/*
 * Checks that installing the game's bindings connects the generic task library to the game's own
 * trigger manager, lock elements and chest item hooks. Each test calls InstallGameBindings first
 * and then works through the public entry points: a manager template, the triggers parser factory
 * or the hooks. What gets installed is process-wide, so the fixture undoes it after each test.
 */
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "game/flow/GameFlowAdapters.h"
#include "game/flow/loading/tasks/LoadSettingsLoadingTask.h"
#include "game/screens/main/ChestItem.h"
#include "game/tasks/triggers/GameTaskTriggersManager.h"
#include "tasks/engine/locks/LockService.h"
#include "tasks/engine/locks/LockSettings.h"
#include "tasks/engine/triggers/TaskTriggersSettings.h"
#include "tests/game/tasks/support/LibraryTest.h"

using namespace Game::Tasks::Testing;

namespace {

class GameBindingsTest : public LibraryTest
{
protected:
    // Resets the parser factory, game services, lock checkers, lock settings and trigger
    // definitions, which would otherwise carry over into later tests. The definitions are replaced
    // by an empty map, not by null.
    void TearDown() override
    {
        Game::Loading::Tasks::LoadSettingsLoadingTask::SetTriggersParser(nullptr);
        Game::Tasks::GameServices::Clear();
        Corvane::Locks::LockService::Instance().SetCheckers({});
        Corvane::Locks::LockSettings::Instance().Clear();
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
    // The factory only creates a parser for the given path; the text registered above is read
    // through it.
    auto parser = factory("Data/task-triggers-config");
    Engine::Routine routine = parser->Parse();
    // Parse is a routine that advances when asked. The empty loop drives it to its end without any
    // frames, and the definition is looked up only after that.
    while (routine.MoveNext()) {
    }
    auto trigger = Corvane::TaskTriggers::TaskTriggersSettings::Instance().GetTaskTriggerDefinition("t");
    ASSERT_TRUE(trigger);
    // Without a state machine in the scene the game counts as loading; no map or challenge state.
    ASSERT_TRUE(Game::Tasks::GameServices::gameLogic);
    EXPECT_EQ(Game::Tasks::GameServices::gameLogic->State(), Game::Tasks::GameState::Loading);
    EXPECT_EQ(Game::Tasks::GameServices::gameLogic->GetGameStateMain(), nullptr);
    EXPECT_EQ(Game::Tasks::GameServices::gameLogic->GetGameStateGamePlay(), nullptr);
    // The lock asks for the state Loading, which is what the game logic reports here, so the check
    // passes.
    EXPECT_TRUE(Corvane::Locks::LockService::Instance().CheckLock(trigger->Lock().get()));
}

TEST_F(GameBindingsTest, CapsuleSlotItemsRegisterInTheAnimableRegistryAndTheirButtonsAnswerTaps)
{
    Game::Tasks::InstallGameBindings();
    auto managerTemplate = Engine::Resources::LoadTemplate("Templates/Managers/TaskTriggersManager");
    ASSERT_TRUE(managerTemplate);
    Engine::Instantiate(*managerTemplate);
    auto* manager = Game::TaskTriggers::GameTaskTriggersManager::GetInstance();
    ASSERT_NE(manager, nullptr);

    auto* item = Engine::SceneObject::Create("Chest2");
    auto* button = Engine::SceneObject::Create("Button", item);
    int taps = 0;
    button->AddComponent<Engine::UI::Button>()->onClick.Add([&] { ++taps; });
    auto& hooks = Game::UI::ChestItemHooks::Current();
    ASSERT_TRUE(hooks.registerObject);
    hooks.registerObject(*item, "Chest2");
    // The id is given separately from the object's name: this object is called "Button" but can be
    // found only as "ButtonChest2".
    hooks.registerObject(*button, "ButtonChest2");
    hooks.registerObject(*button, "ButtonChest2"); // again: harmless
    EXPECT_EQ(hooks.findObject("Chest2"), item);
    auto* tap = manager->FindAnimableComponent("ButtonChest2");
    ASSERT_NE(tap, nullptr);
    // A tap on the registered component reaches the button's own click handler. The count must be
    // 1, not 2, although the button was registered twice.
    tap->OnTap();
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(manager->FindAnimableComponent("Button"), nullptr) << "registered only under its item's id";

    // Unregistering takes the object rather than the id, and leaves the object able to be
    // registered again.
    hooks.unregisterObject(*button);
    EXPECT_EQ(manager->FindAnimableComponent("ButtonChest2"), nullptr);
    hooks.registerObject(*button, "ButtonChest2");
    EXPECT_NE(manager->FindAnimableComponent("ButtonChest2"), nullptr) << "registered again at the next showing";
    EXPECT_EQ(hooks.findObject("Missing"), nullptr);
    // The registry is checked with no frame in between, so the entry has to go during the
    // destruction itself.
    Engine::Object::DestroyImmediate(item);
    EXPECT_EQ(manager->FindAnimableComponent("Chest2"), nullptr) << "a destroyed item leaves the registry";
}

} // namespace
