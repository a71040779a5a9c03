#pragma once
// A headless scene with a task manager: task texts are read as "Data/task-config" and run by name.
#include <string>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Value.h"
#include "tasks/engine/language/TaskSettings.h"
#include "tasks/engine/language/TaskSettingsParser.h"
#include "tasks/engine/runtime/TaskConfiguredManager.h"
#include "tasks/engine/runtime/TaskFactory.h"
#include "tasks/engine/runtime/TaskManager.h"
#include "tasks/engine/runtime/TaskStatus.h"
#include "tests/support/HeadlessTest.h"

namespace Game::Tasks::Testing {

using Corvane::Tasks::TaskRecord;
using Corvane::Tasks::TaskStatusPtr;
using Value = Engine::Reflect::Value;

class LibraryTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Engine::Application::SetDebugBuild(true);
        Corvane::Tasks::TaskFactory::Instance().ClearCache();
        Corvane::Tasks::Settings::TaskSettings::Instance().Clear();
        manager = Engine::SceneObject::Create("TaskManager")->AddComponent<Corvane::Tasks::TaskManager>();
    }
    void TearDown() override
    {
        Corvane::Tasks::TaskFactory::Instance().ClearCache();
        HeadlessTest::TearDown();
    }

    // Reads the text as the task definitions file.
    void Load(const std::string& text)
    {
        SetResourceText("Data/task-config", text);
        Corvane::Tasks::Settings::TaskSettingsParser parser("Data/task-config");
        parser.ParseNow();
    }

    TaskStatusPtr Run(const std::string& name, const TaskRecord& record = {})
    {
        return Corvane::Tasks::TaskConfiguredManager::Instance().Execute(name, record, "");
    }

    // A task parameter's value after (or during) the run.
    static Value Param(const TaskStatusPtr& status, const std::string& name);

    // The error log lines joined, for assertions on messages.
    std::string Errors();

    Corvane::Tasks::TaskManager* manager = nullptr;
};

} // namespace Game::Tasks::Testing
