/*
 * Passes control calls from the handle of one run to its task, and finds by lookup whether that
 * run is still the current one. The task is held weakly, so a kept handle does not keep it alive.
 */
#include "tasks/engine/runtime/TaskStatus.h"

#include <algorithm>

namespace Corvane::Tasks {

const char* TaskStateName(TaskState state)
{
    switch (state) {
    case TaskState::NotStarted:
        return "NotStarted";
    case TaskState::Running:
        return "Running";
    case TaskState::Paused:
        return "Paused";
    case TaskState::Cancelled:
        return "Cancelled";
    case TaskState::Skipped:
        return "Skipped";
    case TaskState::Failed:
        return "Failed";
    case TaskState::Succeeded:
        return "Succeeded";
    }
    // Reached only for a number cast to the enum that matches no state.
    return "Unknown";
}

ITaskPtr TaskStatus::CurrentRunTask() const
{
    ITaskPtr task = task_.lock();
    // Compares addresses, so a handle from an earlier run gets null once the task has a new
    // status. The strong pointer returned keeps the task alive during the forwarded call.
    if (task && task->GetStatus().get() == this) {
        return task;
    }
    return nullptr;
}

void TaskStatus::Cancel()
{
    // A run that has ended stays as it ended, also while its task waits in the factory for reuse.
    if (Completed()) {
        return;
    }
    if (auto task = CurrentRunTask()) {
        task->Cancel();
    }
}

void TaskStatus::Skip()
{
    if (Completed()) {
        return;
    }
    if (auto task = CurrentRunTask()) {
        task->Skip();
    }
}

void TaskStatus::Pause()
{
    if (auto task = CurrentRunTask()) {
        task->Pause();
    }
}

void TaskStatus::Resume()
{
    if (auto task = CurrentRunTask()) {
        task->Resume();
    }
}

void TaskStatus::RemoveEndCallback(const EndCallbackDelegate& callback)
{
    // Delegates are equal when they share one stored function, so only a copy of the added
    // delegate matches, not a new one made from the same lambda. One match is removed per call.
    auto it = std::find(EndCallbacks.begin(), EndCallbacks.end(), callback);
    if (it != EndCallbacks.end()) {
        EndCallbacks.erase(it);
    }
}

} // namespace Corvane::Tasks
