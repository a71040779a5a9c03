/*
 * Empties the static task state before each test and offers Load, which defines tasks from text,
 * and Run, which starts one by name and returns its status. A derived fixture has to call this
 * SetUp before it loads anything, because the registry is cleared here.
 */
#pragma once
// A headless engine with a task manager, an empty task registry and cache, and a clean journal.
#include <string>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "tasks/engine/language/TaskSettings.h"
#include "tasks/engine/language/TaskSettingsParser.h"
#include "tasks/engine/runtime/TaskConfiguredManager.h"
#include "tasks/engine/runtime/TaskFactory.h"
#include "tasks/engine/runtime/TaskManager.h"
#include "tests/support/HeadlessTest.h"
#include "tests/tasks/engine/support/TestSubTasks.h"

namespace Corvane::Tasks::Testing {

class TaskTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Engine::Application::SetDebugBuild(true);
        Journal().clear();
        TaskFactory::Instance().ClearCache();
        Settings::TaskSettings::Instance().Clear();
        ScriptedCheckSubTask::calls = 0;
        ScriptedCheckSubTask::results.clear();
        manager = Engine::SceneObject::Create("TaskManager")->AddComponent<TaskManager>();
    }
    void TearDown() override
    {
        TaskFactory::Instance().ClearCache();
        HeadlessTest::TearDown();
    }

    // Reads the text as "Data/task-config" into the registry.
    void Load(const std::string& text)
    {
        SetResourceText("Data/task-config", text);
        Settings::TaskSettingsParser parser("Data/task-config");
        // Parses to the end before returning, so the tasks can be run on the next line.
        parser.ParseNow();
    }

    // The first step of the task has already happened when the status comes back.
    TaskStatusPtr Run(const std::string& name, const TaskRecord& record = {})
    {
        return TaskConfiguredManager::Instance().Execute(name, record, "");
    }

    // Owned by its scene object; the fixture only borrows it.
    TaskManager* manager = nullptr;
};

} // namespace Corvane::Tasks::Testing
