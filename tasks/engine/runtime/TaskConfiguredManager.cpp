/*
 * Runs tasks by name: the factory builds the task, the TaskManager executes it, and the end
 * callback hands it to the factory's cache. The Execute overloads differ in the form of the
 * parameters and the options they take, and share Start for the rest. Init fills that cache ahead
 * of time from the task definitions, so definitions that are added after it are not precached by
 * that call.
 */
#include "tasks/engine/runtime/TaskConfiguredManager.h"

#include <stdexcept>

#include "tasks/engine/runtime/TaskContainer.h"
#include "tasks/engine/runtime/TaskFactory.h"
#include "tasks/engine/runtime/TaskManager.h"

namespace Corvane::Tasks {

TaskConfiguredManager& TaskConfiguredManager::Instance()
{
    static TaskConfiguredManager instance;
    return instance;
}

TaskConfiguredManager::TaskConfiguredManager()
{
    // A missing TaskManager is no error at this point, because GetTaskManager looks for it again
    // when it is needed.
    if (TaskManager* manager = TaskManager::Instance()) {
        taskManager_ = Engine::Ref<TaskManager>(manager);
    }
}

TaskManager& TaskConfiguredManager::GetTaskManager()
{
    if (!taskManager_) {
        // This second lookup covers a singleton that was created before the TaskManager existed.
        if (TaskManager* manager = TaskManager::Instance()) {
            taskManager_ = Engine::Ref<TaskManager>(manager);
        }
    }
    if (!taskManager_) {
        throw std::logic_error("There is no TaskManager in the scene.");
    }
    return *taskManager_.get();
}

TaskFactory& TaskConfiguredManager::GetTaskFactory()
{
    return TaskFactory::Instance();
}

void TaskConfiguredManager::OnTaskCompleted(const ITaskPtr& task)
{
    TaskFactory::Instance().AddToCache(task);
}

TaskStatusPtr TaskConfiguredManager::Start(const ITaskPtr& task, TaskExecutionOption option, TaskExecutionLoop loop,
                                           const std::string& scope)
{
    TaskStatusPtr status = GetTaskManager().Execute(task, EndCallbackDelegate(&TaskConfiguredManager::OnTaskCompleted),
                                                    option, loop, scope);
    // The status comes from Execute, so the parameters can be attached only after that call. A
    // task that is not a TaskContainer keeps its status as it is.
    if (auto container = std::dynamic_pointer_cast<TaskContainer>(task)) {
        status->SetParameters(container->Parameters());
    }
    return status;
}

TaskStatusPtr TaskConfiguredManager::Execute(const std::string& name, const TaskRecord& param, const std::string& scope)
{
    return Execute(name, param, TaskExecutionOption::None, scope);
}

TaskStatusPtr TaskConfiguredManager::Execute(const std::string& name, const TaskRecord& param,
                                             TaskExecutionOption option, const std::string& scope)
{
    // The result is not used: the call throws when there is no TaskManager, before the factory
    // builds a task that could not be run.
    GetTaskManager();
    ITaskPtr task = TaskFactory::Instance().Build(name, param);
    // The id is set before Start, so the task already has it when the manager receives it.
    task->SetId(name);
    return Start(task, option, TaskExecutionLoop::Update, scope);
}

TaskStatusPtr TaskConfiguredManager::Execute(const std::string& name, const TaskRecord& param,
                                             TaskExecutionOption option, TaskExecutionLoop loop,
                                             const std::string& scope)
{
    GetTaskManager();
    // The task keeps the id that Build left it with, as this overload sets none.
    ITaskPtr task = TaskFactory::Instance().Build(name, param);
    return Start(task, option, loop, scope);
}

TaskStatusPtr TaskConfiguredManager::Execute(const std::string& name, const Parameter::TaskParameterList& param,
                                             const std::string& scope)
{
    GetTaskManager();
    ITaskPtr task = TaskFactory::Instance().Build(name, param);
    return Start(task, TaskExecutionOption::None, TaskExecutionLoop::Update, scope);
}

TaskStatusPtr TaskConfiguredManager::Execute(const std::string& name,
                                             const Model::Definitions::TaskParameterListDefinition& param,
                                             const std::string& scope)
{
    GetTaskManager();
    ITaskPtr task = TaskFactory::Instance().Build(name, param);
    return Start(task, TaskExecutionOption::None, TaskExecutionLoop::Update, scope);
}

ITaskPtr TaskConfiguredManager::Create(const std::string& name, const TaskRecord& param)
{
    // The task is just built, without needing a TaskManager; it runs once it is passed to Start.
    return TaskFactory::Instance().Build(name, param);
}

void TaskConfiguredManager::Init()
{
    settings_ = &Settings::TaskSettings::Instance();
    SetupPrecache();
}

void TaskConfiguredManager::SetupSettings()
{
    settings_ = &Settings::TaskSettings::Instance();
}

void TaskConfiguredManager::SetupPrecache()
{
    auto& factory = TaskFactory::Instance();
    for (const auto& definition : Settings::TaskSettings::Instance().Definitions()) {
        // A CacheInstances of 3 puts three prebuilt tasks in the cache, and 0 puts in none.
        // Nothing here looks at what is cached already, so a second Init prebuilds the same number
        // again.
        for (int i = 0; i < definition->CacheInstances(); ++i) {
            factory.AddToCache(factory.PreBuild(definition->Name()));
        }
    }
}

} // namespace Corvane::Tasks
