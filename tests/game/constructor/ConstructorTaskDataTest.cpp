#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "tasks/engine/language/TaskSettings.h"
#include "tests/support/HeadlessTest.h"
#include "tests/support/PackagedTaskFile.h"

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
    ASSERT_NO_FATAL_FAILURE(Engine::Testing::ReadPackagedTaskFile());
}
