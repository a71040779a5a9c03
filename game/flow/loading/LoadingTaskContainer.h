#pragma once
// Runs a graph of loading tasks: each as soon as its prerequisites have completed, side by side
// when several are ready; the progress is the weighted share of the tasks' progress.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/routines/Routine.h"
#include "game/flow/loading/LoadingTask.h"

namespace Game::Loading {

class LoadingTaskContainer : public std::enable_shared_from_this<LoadingTaskContainer>
{
public:
    using FailedAction = std::function<void(const std::string& taskName, const std::string& message)>;

    explicit LoadingTaskContainer(std::function<void()> onCompleted) : onCompleted(std::move(onCompleted)) {}
    // A dropped container is cancelled.
    ~LoadingTaskContainer();
    LoadingTaskContainer(const LoadingTaskContainer&) = delete;
    LoadingTaskContainer& operator=(const LoadingTaskContainer&) = delete;

    // Adds the task under the id; an id already present throws std::invalid_argument.
    LoadingTask& AddTask(const std::string& taskId, LoadingTaskPtr task);
    template <typename T> T& AddTask(const std::string& taskId, std::shared_ptr<T> task)
    {
        T& ref = *task;
        AddTask(taskId, LoadingTaskPtr(std::move(task)));
        return ref;
    }
    // Logs "Executing loading tasks" and starts every ready task. The container must be owned by a shared_ptr.
    void Execute();
    float Progress() const;
    bool IsCompleted() const { return isCompleted; }
    LoadingTaskPtr GetTask(const std::string& id) const;
    // Called when a task's routine throws; the graph does not complete then.
    void SetFailedAction(FailedAction action) { onFailed = std::move(action); }

    // Stops the routines of the tasks; their completions are ignored from now on.
    void Cancel();
    bool Cancelled() const { return cancelled; }

private:
    void ExecuteReadyTasks();
    bool IsReady(const LoadingTask& task) const;

    std::vector<std::pair<std::string, LoadingTaskPtr>> tasks;
    std::vector<Engine::RoutineHandle> routines;
    std::function<void()> onCompleted;
    FailedAction onFailed;
    bool isCompleted = false;
    bool cancelled = false;
};

using LoadingTaskContainerPtr = std::shared_ptr<LoadingTaskContainer>;

} // namespace Game::Loading
