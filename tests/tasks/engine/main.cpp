/*
 * Registers the task types and the test subtasks before any test runs, then runs them.
 */
#include <gtest/gtest.h>

#include "tasks/engine/subtasks/SubTaskTypes.h"
#include "tests/tasks/engine/support/TestSubTasks.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    Corvane::Tasks::RegisterTypes();
    Corvane::Tasks::Testing::RegisterTestSubTasks();
    return RUN_ALL_TESTS();
}
