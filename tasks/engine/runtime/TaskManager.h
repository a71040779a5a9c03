#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/collections/MultiDictionary.h"
#include "foundation/core/SceneBehaviourSingleton.h"
#include "tasks/engine/runtime/ITask.h"
#include "tasks/engine/runtime/TaskStatus.h"

namespace Corvane::Tasks {

// Resource names tasks may hold.
struct TaskResources
{
    static constexpr const char* MAIN_CAMERA = "mainCamera";
    static constexpr const char* INPUT_FACADE = "inputFacade";
    static constexpr const char* ITEM = "item";
};

// Owns the running tasks: starts (or queues) them, steps each once per frame or late frame, ends them.
class TaskManager : public Corvane::Utils::SceneBehaviourSingleton<TaskManager>
{
public:
    TaskStatusPtr Execute(const ITaskPtr& task, TaskExecutionOption option, TaskExecutionLoop loop,
                          const std::string& scope);
    TaskStatusPtr Execute(const ITaskPtr& task, EndCallbackDelegate endCallback, TaskExecutionOption option,
                          TaskExecutionLoop loop, const std::string& scope);
    TaskStatusPtr Execute(const ITaskPtr& task, EndCallbackDelegate endCallback, const std::string& scope);
    TaskStatusPtr Execute(const ITaskPtr& task, const std::string& scope);

    void ClearAllTasks();
    void ClearAllScopeTasks(const std::string& scope);

    // The task whose step is being made (or was made last).
    ITaskPtr RunningTask() const { return runningTask_.lock(); }
    const std::vector<ITaskPtr>& Running() const { return running_; }
    const Corvane::Xml::Utils::Collections::MultiDictionary<std::string, ITaskPtr>& Pending() const { return pending_; }
    std::size_t UpdatingCount() const { return updatingTasks_.size(); }
    std::size_t PostUpdatingCount() const { return postUpdatingTasks_.size(); }

    void Update() override;
    void LateUpdate() override;
    void OnApplicationReloaded() { ClearAllTasks(); }

private:
    struct Entry
    {
        ITaskPtr task;
        TaskStatusPtr status;
        std::shared_ptr<Engine::Routine> routine;
    };

    void StartTask(const ITaskPtr& task, TaskExecutionOption option, TaskExecutionLoop loop);
    Engine::Routine StepTask(ITaskPtr task, TaskExecutionOption option);
    void UpdateTasks(std::vector<Entry>& list);
    // One step of a task's stepping routine; a throwing step ends the task as Failed. False when it has ended.
    bool Advance(const Entry& entry);
    void LogStepError(const ITaskPtr& task, const std::exception& e);
    void ProcessEndTask(const ITaskPtr& task);
    void RemoveTask(const ITaskPtr& task);
    void ReleaseResources(const ITaskPtr& task);
    void RemoveFromPending(const ITaskPtr& task);
    bool AnyLocked(const ITaskPtr& task) const;

    Corvane::Xml::Utils::Collections::MultiDictionary<std::string, ITaskPtr> tasksByTag_;
    Corvane::Xml::Utils::Collections::MultiDictionary<std::string, ITaskPtr> pending_;
    std::vector<ITaskPtr> running_;
    std::set<std::string> lockedResources_;
    std::weak_ptr<ITask> runningTask_;
    std::vector<Entry> updatingTasks_;
    std::vector<Entry> postUpdatingTasks_;
};

} // namespace Corvane::Tasks
