/*
 * Declares the single entry point through which callers start or only build a task by its name.
 * Instance() gives the shared object, and the public Execute forms differ in how the caller passes
 * parameter values and whether an option and a loop are given. Both the task manager and the
 * settings are held as members, so they outlast a single call.
 */
#pragma once
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "tasks/engine/language/TaskSettings.h"
#include "tasks/engine/runtime/TaskParameter.h"
#include "tasks/engine/runtime/TaskRecord.h"
#include "tasks/engine/runtime/TaskStatus.h"

namespace Corvane::Tasks {

// Forward declarations are enough here, because both classes appear only as references or inside
// Ref; a source that calls into them needs their own headers.
class TaskFactory;
class TaskManager;

// Starts configured tasks by name and hands back their status.
class TaskConfiguredManager
{
public:
    static TaskConfiguredManager& Instance();

    TaskStatusPtr Execute(const std::string& name, const TaskRecord& param, const std::string& scope);
    // Execute("ButtonPressed", {}, "") and Execute("SetInputEnabled", {{"enable", true}}, "").
    TaskStatusPtr Execute(const std::string& name, std::initializer_list<std::pair<std::string, Value>> fields,
                          const std::string& scope)
    {
        // The TaskRecord is a temporary that lives until the inner call returns, so that call must
        // not keep a reference to it for later.
        return Execute(name, TaskRecord(fields), scope);
    }
    TaskStatusPtr Execute(const std::string& name, const TaskRecord& param, TaskExecutionOption option,
                          const std::string& scope);
    TaskStatusPtr Execute(const std::string& name, const TaskRecord& param, TaskExecutionOption option,
                          TaskExecutionLoop loop, const std::string& scope);
    TaskStatusPtr Execute(const std::string& name, const Parameter::TaskParameterList& param, const std::string& scope);
    TaskStatusPtr Execute(const std::string& name, const Model::Definitions::TaskParameterListDefinition& param,
                          const std::string& scope);
    // Builds without starting.
    ITaskPtr Create(const std::string& name, const TaskRecord& param);

    void Init();
    void SetupSettings();
    void SetupPrecache();

    // The scene's task manager (taken again when the one held has been destroyed).
    TaskManager& GetTaskManager();
    TaskFactory& GetTaskFactory();
    // Null until settings_ has been assigned.
    Settings::TaskSettings* GetSettings() const { return settings_; }

private:
    TaskConfiguredManager();
    TaskStatusPtr Start(const ITaskPtr& task, TaskExecutionOption option, TaskExecutionLoop loop,
                        const std::string& scope);
    // Static, so it has no manager of its own to work on and gets everything from the task passed
    // in or from Instance().
    static void OnTaskCompleted(const ITaskPtr& task);

    Engine::Ref<TaskManager> taskManager_;
    Settings::TaskSettings* settings_ = nullptr;
};

} // namespace Corvane::Tasks
