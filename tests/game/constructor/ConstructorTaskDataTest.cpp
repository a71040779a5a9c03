#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "tasks/engine/language/TaskSettings.h"
#include "tasks/engine/language/TaskSettingsParser.h"
#include "tests/support/HeadlessTest.h"

namespace {

class ConstructorTaskDataTest : public Engine::Testing::HeadlessTest
{
protected:
    void TearDown() override
    {
        Corvane::Tasks::Settings::TaskSettings::Instance().Clear();
        Engine::Application::SetDebugBuild(false);
        HeadlessTest::TearDown();
    }
};

} // namespace

// The subtasks come from the task library, which this binary does not hold: a debug build reads
// the file without them.
TEST_F(ConstructorTaskDataTest, ThePackagedTaskFileDefinesEveryTaskTheConstructorStarts)
{
    Engine::Application::SetDebugBuild(true);
    Corvane::Tasks::Settings::TaskSettingsParser parser("Data/task-config");
    ASSERT_NO_THROW(parser.ParseNow());
    auto& settings = Corvane::Tasks::Settings::TaskSettings::Instance();
    for (const char* name :
         {"SetInputEnabled", "TimeAlert", "ChangePlatform", "FinishChallengeWon", "PlaceVoxel", "PlaceVoxelWrong"}) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(settings.GetDefinition(name));
    }
}
