/*
 * Keeps the tasks in the order they were added and starts those whose dependencies have completed.
 * Each completion callback scans the list again, which starts the next tasks, until a scan finds
 * all of them completed and reports the end once. Cancelling stops the routines and turns later
 * callbacks into no-ops.
 */
#include "game/flow/loading/LoadingTaskContainer.h"

#include <stdexcept>

#include "engine/log/Debug.h"
#include "engine/routines/RoutineScheduler.h"
#include "foundation/core/RoutineRunner.h"

namespace Game::Loading {

LoadingTaskContainer::~LoadingTaskContainer()
{
    Cancel();
}

LoadingTask& LoadingTaskContainer::AddTask(const std::string& taskId, LoadingTaskPtr task)
{
    if (!task)
        throw std::invalid_argument("Value cannot be null. Parameter name: task");
    if (GetTask(taskId))
        throw std::invalid_argument("An item with the same key has already been added. Key: " + taskId);
    tasks.emplace_back(taskId, task);
    return *task;
}

void LoadingTaskContainer::Execute()
{
    Engine::Debug::Log("Executing loading tasks");
    ExecuteReadyTasks();
}

LoadingTaskPtr LoadingTaskContainer::GetTask(const std::string& id) const
{
    for (const auto& [taskId, task] : tasks)
        if (taskId == id)
            return task;
    return nullptr;
}

// Weights 1 and 3, with the first task done and the second at 0.5, give (1 + 1.5) / 4 = 0.625. A
// total weight of 0, as in an empty container, gives 0.
float LoadingTaskContainer::Progress() const
{
    float total = 0;
    float done = 0;
    for (const auto& entry : tasks) {
        total += entry.second->Weight();
        done += entry.second->Weight() * entry.second->Progress();
    }
    return total > 0 ? done / total : 0.0f;
}

bool LoadingTaskContainer::IsReady(const LoadingTask& task) const
{
    // A dependency id that has no task in the container counts as met.
    for (const std::string& id : task.Dependencies())
        if (LoadingTaskPtr dependency = GetTask(id); dependency && dependency->State() != TaskState::Completed)
            return false;
    return true;
}

void LoadingTaskContainer::ExecuteReadyTasks()
{
    if (cancelled)
        return;
    // The callbacks hold only a weak pointer, so they neither keep a dropped container alive nor
    // touch it afterwards.
    std::weak_ptr<LoadingTaskContainer> weak = weak_from_this();
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        if (cancelled)
            return;
        LoadingTaskPtr task = tasks[i].second;
        if (task->State() != TaskState::Waiting || !IsReady(*task))
            continue;
        auto completed = [weak] {
            if (auto self = weak.lock(); self && !self->cancelled)
                self->ExecuteReadyTasks();
        };
        auto failed = [weak, name = task->Name()](const std::string& message) {
            if (auto self = weak.lock(); self && !self->cancelled && self->onFailed)
                self->onFailed(name, message);
        };
        routines.push_back(Utils::RoutineRunner::Execute(LoadingTask::Execute(task, completed, failed)));
    }
    // The isCompleted check keeps onCompleted to one call when several scans find everything done.
    if (cancelled || isCompleted)
        return;
    // A failed task stays Running and so blocks completion here; an empty container passes and
    // completes at once.
    for (const auto& entry : tasks)
        if (entry.second->State() != TaskState::Completed)
            return;
    Engine::Debug::Log("Loading tasks completed");
    isCompleted = true;
    if (onCompleted)
        onCompleted();
}

void LoadingTaskContainer::Cancel()
{
    if (cancelled)
        return;
    cancelled = true;
    for (auto& entry : tasks)
        entry.second->Cancel();
    for (auto& handle : routines)
        Engine::RoutineScheduler::Get().Stop(handle);
    routines.clear();
}

} // namespace Game::Loading
