/*
 * Turns the service's events into running tasks. An availability event goes through
 * ExecuteCurrentTask, which picks a trigger, to ExecuteTaskTrigger, which starts its task; a
 * routine or an end callback notices the end and calls EndTask, which frees the manager and has
 * the triggers checked again. While a trigger runs, currentTaskTrigger is set and the service
 * ignores events, and ClearCurrent undoes both together. Instant messages take a separate path
 * that does not touch this state.
 */
#include "tasks/engine/triggers/TaskTriggersManager.h"

#include "engine/core/Format.h"
#include "engine/log/Debug.h"
#include "tasks/engine/runtime/TaskConfiguredManager.h"

namespace Corvane::TaskTriggers {

using Tasks::TaskConfiguredManager;
using Tasks::TaskExecutionOption;
using Tasks::TaskRecord;
using Tasks::Value;

void TaskTriggersManager::Initialize(std::shared_ptr<TaskTriggersService> service)
{
    // The old subscriptions go first, so a manager bound again does not keep hearing the earlier
    // service; binding null just leaves it unbound.
    availableSubscription_.Reset();
    instantSubscription_.Reset();
    taskTriggersService = std::move(service);
    if (!taskTriggersService) {
        return;
    }
    availableSubscription_ =
        Engine::Subscription(taskTriggersService->TaskTriggerAvailable,
                             [this](TaskTriggersService& sender, const TaskTiggersServiceEventArgsPtr& args) {
                                 OnTaskTriggerAvailable(sender, args);
                             });
    instantSubscription_ =
        Engine::Subscription(taskTriggersService->InstantMessageAvailable,
                             [this](TaskTriggersService& sender, const TaskTiggersServiceEventArgsPtr& args) {
                                 OnInstantMessageAvailable(sender, args);
                             });
}

void TaskTriggersManager::OnTaskTriggerAvailable(TaskTriggersService&, const TaskTiggersServiceEventArgsPtr& args)
{
    ExecuteCurrentTask(args ? args->OriginalArgs : Value());
}

void TaskTriggersManager::ExecuteCurrentTask(const Value& eventArgs)
{
    if (SkipTaskTriggers() || IsExecutingTask() || !taskTriggersService) {
        return;
    }
    // The event says only that something is available, not what, so the list is worked out here;
    // its front has the highest priority.
    std::vector<TaskTriggerDefinitionPtr> available = taskTriggersService->GetAvailableTaskTrigger(eventArgs, true);
    if (available.empty()) {
        return;
    }
    ExecuteTaskTrigger(available.front(), eventArgs);
}

// Overwrites the current trigger without looking at IsExecutingTask, so a caller must make sure
// that none is running, as ExecuteCurrentTask does.
void TaskTriggersManager::ExecuteTaskTrigger(const TaskTriggerDefinitionPtr& taskTrigger, const Value& eventArgs)
{
    if (!taskTrigger || !taskTriggersService) {
        return;
    }
    Engine::Debug::Log(Engine::Format("Start controlled task: {0}", taskTrigger->Name()));
    // Set before Execute, together with currentTaskTrigger, so that an event raised during the
    // task's first step starts neither a new check nor a second trigger.
    taskTriggersService->SetIgnoreEvents(true);
    currentTaskTrigger = taskTrigger;
    Tasks::TaskStatusPtr status;
    try {
        status = TaskConfiguredManager::Instance().Execute(
            taskTrigger->TaskName(), TaskRecord{{"eventArgs", eventArgs}}, TaskExecutionOption::None, "");
    } catch (const std::exception& e) {
        // A task that cannot start frees the manager again.
        ClearCurrent();
        Engine::Debug::LogError(
            Engine::Format("Could not start controlled task {0}: {1}", taskTrigger->Name(), e.what()));
        return;
    }
    currentTask = status;
    // Reset before the callback is added, so that a value left by an earlier task is not taken for
    // this one's.
    pausedAtEnd_ = false;
    if (status) {
        // Whether the triggers were paused when the task ended (a restart pauses them, then cancels every task).
        std::weak_ptr<Tasks::TaskStatus> weak = status;
        // The callback may run after the manager is gone, so it goes through a Ref and tests it.
        // Comparing currentTask with the weak status makes it ignore the end of a task that is no
        // longer the current one.
        Engine::Ref<TaskTriggersManager> self(this);
        status->AddEndCallback([self, weak](const Tasks::ITaskPtr&) {
            TaskTriggersManager* manager = self.get();
            if (manager && manager->currentTask && manager->currentTask == weak.lock() &&
                manager->taskTriggersService) {
                manager->pausedAtEnd_ = manager->taskTriggersService->IsPaused();
            }
        });
    }
    // A null status is treated as a task that has already ended, so its run is counted too.
    if (!status || status->Completed()) {
        // Ended within its first step: counted now. An only-once trigger is checked again at once; a repeatable
        // one next frame (its lock may stay open, and it would start itself again without end).
        EndTask(taskTrigger->OnlyOnce());
        return;
    }
    Engine::RoutineHandle wait = StartRoutine(WaitTaskComplete(status));
    if (!wait.IsValid()) {
        // No routine on an inactive manager: the task's end frees it instead.
        std::weak_ptr<Tasks::TaskStatus> weak = status;
        Engine::Ref<TaskTriggersManager> self(this);
        status->AddEndCallback([self, weak](const Tasks::ITaskPtr&) {
            auto ended = weak.lock();
            TaskTriggersManager* manager = self.get();
            if (manager && ended && manager->currentTask == ended) {
                manager->EndTask(false);
            }
        });
    }
}

// Tests the task each time it is resumed. The loop condition ends the routine without counting
// when ClearCurrent or another trigger has replaced currentTask, so an old routine cannot end a
// newer task.
Engine::Routine TaskTriggersManager::WaitTaskComplete(Tasks::TaskStatusPtr task)
{
    while (currentTask == task) {
        if (task->Completed()) {
            EndTask(true);
            co_return;
        }
        co_yield nullptr;
    }
}

void TaskTriggersManager::EndTask(bool checkNow)
{
    // With no current trigger there is nothing to count, so a call that comes after ClearCurrent
    // has no effect.
    if (!currentTaskTrigger) {
        return;
    }
    const std::string name = currentTaskTrigger->Name();
    Engine::Debug::Log(Engine::Format("End controlled task: {0}", name));
    // A run cancelled while the triggers are paused (the game restarting itself) is not a run: the trigger
    // starts again once the restarted game allows it.
    const bool cancelledWhilePaused = currentTask && currentTask->Cancelled() && taskTriggersService &&
                                      (pausedAtEnd_ || taskTriggersService->IsPaused());
    try {
        // Counted while the service still ignores events, so the run-count event raised here is
        // dropped by the service's OnEvent instead of starting a trigger halfway through; the
        // check follows after ClearCurrent.
        if (taskTriggersService && !cancelledWhilePaused) {
            taskTriggersService->MarkTaskTriggerAsCompleted(name);
        }
    } catch (...) {
        // Frees the manager on failure as well: otherwise IsExecutingTask would stay true and
        // ExecuteCurrentTask would start nothing more.
        ClearCurrent();
        throw;
    }
    ClearCurrent();
    if (!checkNow) {
        checkNextFrame_ = true;
        return;
    }
    // May start the next trigger before it returns, through TaskTriggerAvailable and
    // ExecuteCurrentTask, which is why ClearCurrent has to come first.
    CheckTriggers();
}

void TaskTriggersManager::ClearCurrent()
{
    currentTaskTrigger = nullptr;
    currentTask = nullptr;
    if (taskTriggersService) {
        taskTriggersService->SetIgnoreEvents(false);
    }
}

void TaskTriggersManager::OnInstantMessageAvailable(TaskTriggersService&, const TaskTiggersServiceEventArgsPtr& args)
{
    // Compared by pointer, so two event objects with equal contents both run. Holding lastEvent
    // also keeps its address from being reused by a later event.
    if (!args || args == lastEvent) {
        return;
    }
    lastEvent = args;
    ExecuteInstantMessages(args->OriginalArgs, args->InstantMessages);
}

void TaskTriggersManager::ExecuteInstantMessages(const Value& eventArgs,
                                                 const std::vector<TaskTriggerDefinitionPtr>& messages)
{
    for (const auto& message : messages) {
        if (!message) {
            continue;
        }
        Engine::Debug::Log(Engine::Format("Execute Instant: {0}", message->TaskName()));
        // Caught for each message separately, so that one that cannot start does not hold back
        // those after it.
        try {
            TaskConfiguredManager::Instance().Execute(message->TaskName(), TaskRecord{{"eventArgs", eventArgs}},
                                                      TaskExecutionOption::None, "");
        } catch (const std::exception& e) {
            Engine::Debug::LogError(
                Engine::Format("Could not start instant message {0}: {1}", message->Name(), e.what()));
        }
    }
}

void TaskTriggersManager::CheckTriggers()
{
    if (!taskTriggersService || taskTriggersService->IgnoreEvents() || taskTriggersService->IsPaused()) {
        return;
    }
    taskTriggersService->CheckIgnorableTaskTriggers(Value());
}

void TaskTriggersManager::Update()
{
    if (checkNextFrame_) {
        // Cleared before the check, because the check may start a task that ends at once and sets
        // the flag again for the following frame.
        checkNextFrame_ = false;
        CheckTriggers();
    }
}

void TaskTriggersManager::Destroy()
{
    // The handlers hold a plain pointer to this manager, so they must be gone before it is.
    availableSubscription_.Reset();
    instantSubscription_.Reset();
    // A task still running can no longer be waited for: leave the service free for the next manager.
    if (currentTaskTrigger) {
        ClearCurrent();
    }
}

} // namespace Corvane::TaskTriggers
