/*
 * Coroutine steps that hold a task back until time, frames, a flag or another task let it go on,
 * or that cancel or hook a task. Parameters are read inside Update, so a run takes its own values.
 * The waits test first and then yield null, so a condition already met costs no step.
 */
#include "game/tasks/stock/WaitSubTasks.h"

#include "tasks/engine/runtime/TaskContainer.h"
#include "tasks/engine/runtime/TaskManager.h"
#include "tasks/engine/runtime/TaskParameter.h"

namespace Corvane::Tasks::Subtasks::Misc {

using Value = ::Engine::Reflect::Value;

::Engine::Routine WaitSubTask::Update()
{
    const float start = Library::GameTime();
    duration = GetParameterValue<float>("duration");
    // The loop tests this local copy, so a later write to the field does not change a running
    // wait. With start 10 and duration 2 it still yields at time 12 and ends on the first resume
    // after that.
    const float wait = duration;
    while (Library::GameTime() - start <= wait) {
        co_yield nullptr;
    }
}

::Engine::Routine WaitFramesSubTask::Update()
{
    const int frames = GetParameterValue<int>("frames");
    for (int i = 0; i < frames; ++i) {
        co_yield nullptr;
    }
}

::Engine::Routine WaitForTriggerSubTask::Update()
{
    const Value value = TryGetParameterValue<Value>("flagTrigger", Value());
    std::shared_ptr<FlagTrigger> flag;
    try {
        flag = value.IsAbsent() ? nullptr : value.As<std::shared_ptr<FlagTrigger>>();
    } catch (const std::exception&) {
        flag = nullptr;
    }
    if (!flag) {
        co_return;
    }
    while (!flag->Flag) {
        co_yield nullptr;
    }
}

::Engine::Routine CancelTaskSubTask::Update()
{
    const Value value = TryGetParameterValue<Value>("task", Value());
    if (value.IsAbsent() || value.IsNull()) {
        co_return;
    }
    // A status handle is tried first and cancelled whatever its state; the task itself is tried
    // only when that read gives nothing. A value of neither kind cancels nothing.
    if (auto status = detail::ReadAs<TaskStatusPtr>(value); status && *status) {
        (*status)->Cancel();
    } else if (auto task = detail::ReadAs<std::shared_ptr<ITask>>(value); task && *task) {
        // An ended task keeps the state it ended in.
        const auto& status = (*task)->GetStatus();
        if (!status || !status->Completed()) {
            (*task)->Cancel();
        }
    }
    co_yield nullptr;
}

::Engine::Routine SetTaskCancelHookSubTask::Update()
{
    const Value action = GetParameterValue("action");
    std::function<void()> hook;
    if (auto fn = detail::ReadAs<std::shared_ptr<std::function<void()>>>(action); fn && *fn) {
        hook = **fn;
    } else {
        throw InvalidCastException("Specified cast is not valid: \"action\" is no action.");
    }
    if (TaskManager* manager = TaskManager::Instance()) {
        // The hook goes to the container running at this moment and replaces the one it held; if
        // the running task is no container, the hook is dropped without an error.
        if (auto container = std::dynamic_pointer_cast<TaskContainer>(manager->RunningTask())) {
            container->CancelHook = hook;
        }
    }
    co_yield nullptr;
}

::Engine::Routine Dummy::Update()
{
    Success();
    // The yield is also what makes this body a coroutine.
    co_yield nullptr;
}

::Engine::Routine WaitForTaskStart::Update()
{
    while (targetTask_->GetTask() && targetTask_->NotStarted()) {
        co_yield nullptr;
    }
    Success();
}

std::string WaitForTaskStart::ToString() const
{
    auto task = targetTask_ ? targetTask_->GetTask() : nullptr;
    return "[WaitForTaskStart] targetTask: " + (task ? task->ToString() : std::string());
}

} // namespace Corvane::Tasks::Subtasks::Misc
