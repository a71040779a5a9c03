#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "foundation/scene/InputManager.h"
#include "tests/support/PackagedTaskFile.h"
#include "tests/tasks/library/support/LibraryTest.h"

namespace {

using Game::Tasks::Testing::LibraryTest;

class PackagedTasksTest : public LibraryTest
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
