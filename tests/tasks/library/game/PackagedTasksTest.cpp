#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "foundation/scene/InputManager.h"
#include "tests/support/PackagedTaskFile.h"
#include "tests/tasks/library/support/GameFixture.h"
#include "tests/tasks/library/support/LibraryTest.h"

namespace {

using Game::Tasks::Testing::LibraryTest;

class PackagedTasksTest : public LibraryTest
{};

class PackagedGameTasksTest : public Game::Tasks::Testing::GameFixture
{};

} // namespace

// A release build drops nothing and knows every subtask class the packaged file names.
TEST_F(PackagedTasksTest, ThePackagedTaskFileReadsInAReleaseBuildAndSwitchesWorldInput)
{
    Engine::Application::SetDebugBuild(false);
    ASSERT_NO_FATAL_FAILURE(Engine::Testing::ReadPackagedTaskFile());
    Engine::SceneObject::Create("Input")->AddComponent<Game::Inputs::InputManager>();
    auto* input = Game::Inputs::InputManager::Instance();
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
    EXPECT_EQ(journal.Text(), "AnimateCompletedStages");
    EXPECT_EQ(Errors(), "");
}
