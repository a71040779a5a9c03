#pragma once
// The packaged task file, read as the game reads it, with the tasks the construction game starts.
#include <gtest/gtest.h>

#include "tasks/engine/language/TaskSettings.h"
#include "tasks/engine/language/TaskSettingsParser.h"

namespace Engine::Testing {

// Reads "Data/task-config" into the task settings and expects each task the construction game starts to be
// defined there. Call it under ASSERT_NO_FATAL_FAILURE: a file that does not read stops the test.
inline void ReadPackagedTaskFile()
{
    Corvane::Tasks::Settings::TaskSettingsParser parser("Data/task-config");
    ASSERT_NO_THROW(parser.ParseNow());
    auto& settings = Corvane::Tasks::Settings::TaskSettings::Instance();
    for (const char* name :
         {"SetInputEnabled", "TimeAlert", "ChangePlatform", "FinishChallengeWon", "PlaceVoxel", "PlaceVoxelWrong"}) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(settings.GetDefinition(name));
    }
}

} // namespace Engine::Testing
