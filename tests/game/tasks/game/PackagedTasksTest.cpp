/*
 * Runs tasks taken from the packaged task file, not from scripts written for the test, and checks
 * what they leave behind in the scene. Each test reads the file under a fatal-failure guard,
 * because later steps start tasks by the names it defines. The tests then supply the objects a
 * task needs, start it with a record of parameters and step frames until its effect can be
 * observed. An empty error text at the end shows that the task ran without logging an error.
 */
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "foundation/scene/InputManager.h"
#include "game/flow/GameFlowAdapters.h"
#include "game/screens/main/ChestItem.h"
#include "presentation/sound/SoundManager.h"
#include "tests/game/tasks/support/GameFixture.h"
#include "tests/game/tasks/support/LibraryTest.h"
#include "tests/support/PackagedTaskFile.h"

namespace {

using Game::Tasks::Testing::LibraryTest;
using Game::Tasks::Testing::TaskRecord;
using Game::Tasks::Testing::Value;

class PackagedTasksTest : public LibraryTest
{};

class PackagedGameTasksTest : public Game::Tasks::Testing::GameFixture
{};

} // namespace

// A release build drops nothing and knows every subtask class the packaged file names.
TEST_F(PackagedTasksTest, ThePackagedTaskFileReadsInAReleaseBuildAndSwitchesWorldInput)
{
    // The build flag is set before the read, so that the file is parsed under release rules.
    Engine::Application::SetDebugBuild(false);
    ASSERT_NO_FATAL_FAILURE(Engine::Testing::ReadPackagedTaskFile());
    Engine::SceneObject::Create("Input")->AddComponent<Game::Inputs::InputManager>();
    auto* input = Game::Inputs::InputManager::Instance();
    // Input has to start enabled, or the false value seen after the first task would prove
    // nothing.
    ASSERT_TRUE(input->InputEnabled());
    Run("SetInputEnabled", {{"enable", false}});
    Step(2);
    EXPECT_FALSE(input->InputEnabled());
    Run("SetInputEnabled", {{"enable", true}});
    Step(2);
    EXPECT_TRUE(input->InputEnabled());
    EXPECT_EQ(Errors(), "");
}

// After a won story stage the map plays its completion: the stage then shows its model's picture.
TEST_F(PackagedGameTasksTest, AfterAWonStoryStageTheMapPlaysTheCompletedStagesAnimation)
{
    ASSERT_NO_FATAL_FAILURE(Engine::Testing::ReadPackagedTaskFile());
    auto status = Run(
        "MapPostChallenge",
        {{"dialogId", std::string("duck_ended")}, {"showNextIsland", false}, {"island", 2}, {"lastStageNumber", 1}});
    StepSeconds(2.0f);
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->Completed());
    // The whole journal text is compared, so a further recorded call would fail the test just as a
    // missing one would.
    EXPECT_EQ(journal.Text(), "AnimateCompletedStages");
    EXPECT_EQ(Errors(), "");
}

// An opened capsule's coins fly from its slot to the coin counter's icon and are gone once there.
TEST_F(PackagedGameTasksTest, TheCapsuleRewardsCoinsFlyFromTheSlotToTheCoinCounter)
{
    ASSERT_NO_FATAL_FAILURE(Engine::Testing::ReadPackagedTaskFile());
    Game::Tasks::InstallGameBindings();
    Engine::SceneObject::Create("SoundManager")->AddComponent<Corvane::Sound::SoundManager>();
    auto managerTemplate = Engine::Resources::LoadTemplate("Templates/Managers/TaskTriggersManager");
    ASSERT_TRUE(managerTemplate);
    Engine::Instantiate(*managerTemplate);
    // The freshly instantiated manager gets one frame before its hooks are looked up and used.
    Step();
    auto& hooks = Game::UI::ChestItemHooks::Current();
    ASSERT_TRUE(hooks.registerObject);
    Engine::SceneObject* holder = Engine::SceneObject::Create("RewardsFx");
    Engine::SceneObject* icon = Engine::SceneObject::Create("CoinsIcon");
    // The flight goes from the slot at (100, 100) to this icon at (300, 600), so a coin on its way
    // has an x between 100 and 300.
    icon->transform().SetPosition({300, 600, 0});
    hooks.registerObject(*holder, "RewardsFxHolder");
    hooks.registerObject(*icon, "CapsulesCoinsIcon");

    // In the second round the root value is empty although the holder is still registered by name.
    // The task must then complete without making coins under that holder.
    for (bool withHolder : {true, false}) {
        SCOPED_TRACE(withHolder ? "with the holder" : "without a holder");
        TaskRecord record;
        record.Set("root",
                   withHolder ? Value(Engine::Reflect::EngineRef{Engine::Ref<Engine::Object>(holder)}) : Value());
        record.Set("sourcePos", glm::vec3(100, 100, 0));
        record.Set("targetPosName", std::string("CapsulesCoinsIcon"));
        record.Set("soundId", std::string("coinsReward"));
        auto status = Run("ShowRewardIconFx", record);
        ASSERT_TRUE(status);
        StepSeconds(0.4f);
        const auto& coins = holder->transform().children();
        if (withHolder) {
            // This has to be a fatal check, because the next step takes the front coin of the
            // list.
            ASSERT_GE(coins.size(), 2u) << "the coins do not fly one after another";
            // On the way: past the slot, not yet at the counter.
            const glm::vec3 at = coins.front()->position();
            EXPECT_GT(at.x, 100.0f);
            EXPECT_LT(at.x, 300.0f);
        } else {
            EXPECT_TRUE(coins.empty());
        }
        // Together with the 0.4 seconds above this makes 1.9 seconds, by which time the flight
        // must be over and its coins removed.
        StepSeconds(1.5f);
        EXPECT_TRUE(status->Completed());
        EXPECT_TRUE(holder->transform().children().empty()) << "a coin stayed behind";
    }
    EXPECT_EQ(Errors(), "");
    hooks.unregisterObject(*holder);
    hooks.unregisterObject(*icon);
}
