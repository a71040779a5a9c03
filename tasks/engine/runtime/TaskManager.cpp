/*
 * Runs tasks as coroutines that hold exclusive, string-named resources. Execute starts a task at
 * once, or queues it while one of its resources is locked. A started task locks its resources,
 * takes its first step immediately and, unless that ends it, joins the list stepped by Update or
 * LateUpdate. When a task reports its end, ProcessEndTask unlists it, frees its resources, starts
 * waiting tasks that now fit and then runs the end callbacks. Steps and callbacks can call back
 * into the manager, so the order of these actions matters and several loops work on copies.
 */
#include "tasks/engine/runtime/TaskManager.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <unordered_set>

#include "engine/log/Debug.h"
#include "tasks/engine/subtasks/CheckStateAbstractSubTask.h"

namespace Corvane::Tasks {

namespace {
std::string IdText(const ITaskPtr& task)
{
    const Value& id = task->Id();
    return id.IsAbsent() ? "NULL" : id.ToString();
}

std::string ExceptionTypeName(const std::exception& e)
{
    int status = 0;
    // The demangled buffer comes from malloc and must go to free, which accepts null. For a
    // std::runtime_error caught as std::exception the result is the derived type's readable name;
    // if demangling fails, the raw name is used.
    char* demangled = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(e).name();
    std::free(demangled);
    return name;
}
} // namespace

TaskStatusPtr TaskManager::Execute(const ITaskPtr& task, TaskExecutionOption option, TaskExecutionLoop loop,
                                   const std::string& scope)
{
    // Tags go in before the start: a task that ends in its first step has them removed in
    // ProcessEndTask, and adding them afterwards would leave a stale entry.
    for (const auto& tag : task->Tags()) {
        tasksByTag_.Add(tag, task);
    }
    // Keep the running task of the enclosing step, if any: a nested start must not take it over.
    auto outer = runningTask_;
    if (!AnyLocked(task)) {
        StartTask(task, option, loop);
    } else {
        // Queued under every resource, not just the locked one. A task needing A and B while B is
        // held waits under both, so RemoveFromPending has to clear both.
        for (const auto& resource : task->Resources()) {
            pending_.Add(resource, task);
        }
    }
    if (!outer.expired()) {
        runningTask_ = outer;
    }
    TaskStatusPtr status = task->GetStatus();
    status->SetScope(scope);
    return status;
}

TaskStatusPtr TaskManager::Execute(const ITaskPtr& task, EndCallbackDelegate endCallback, TaskExecutionOption option,
                                   TaskExecutionLoop loop, const std::string& scope)
{
    TaskStatusPtr status = Execute(task, option, loop, scope);
    // ProcessEndTask has by then run and cleared the callback list, so a callback added now would
    // stay uncalled.
    if (status->Completed()) {
        // Ended in its first step: the caller's callback still runs, once.
        endCallback(task);
    } else {
        status->AddEndCallback(std::move(endCallback));
    }
    return status;
}

TaskStatusPtr TaskManager::Execute(const ITaskPtr& task, EndCallbackDelegate endCallback, const std::string& scope)
{
    return Execute(task, std::move(endCallback), TaskExecutionOption::None, TaskExecutionLoop::Update, scope);
}

TaskStatusPtr TaskManager::Execute(const ITaskPtr& task, const std::string& scope)
{
    return Execute(task, TaskExecutionOption::None, TaskExecutionLoop::Update, scope);
}

// A task that names no resources is not blocked by this check and so starts at once.
bool TaskManager::AnyLocked(const ITaskPtr& task) const
{
    for (const auto& r : task->Resources()) {
        if (lockedResources_.count(r)) {
            return true;
        }
    }
    return false;
}

void TaskManager::StartTask(const ITaskPtr& task, TaskExecutionOption option, TaskExecutionLoop loop)
{
    // Locked before the first step, so that a nested Execute made during that step sees them as
    // taken. Callers must have checked AnyLocked first, because insert would silently accept a
    // name another task holds.
    for (const auto& r : task->Resources()) {
        lockedResources_.insert(r);
    }
    // Listed before Start, because ProcessEndTask frees resources only for a task it finds here,
    // and the task may end in its first step.
    running_.push_back(task);
    // A task may outlive its manager (kept statuses, the reuse cache): end it only while the manager lives.
    Engine::Ref<TaskManager> self(this);
    auto end = [self](const ITaskPtr& t) {
        if (TaskManager* manager = self.get()) {
            manager->ProcessEndTask(t);
        }
    };
    // All four callbacks are the same one, so each leads to ProcessEndTask.
    task->Start(end, end, end, end);
    // The status read after Start is kept beside the routine, so Advance can tell this run from a
    // later run of the same task.
    Entry entry{task, task->GetStatus(), std::make_shared<Engine::Routine>(StepTask(task, option))};
    // The first step is made here, not at the next frame; a task that ends in it never enters a
    // step list.
    if (Advance(entry)) {
        (loop == TaskExecutionLoop::Update ? updatingTasks_ : postUpdatingTasks_).push_back(std::move(entry));
    }
}

// The task is taken by value because the coroutine frame outlives the call that made it; a
// reference could dangle on a later resume.
Engine::Routine TaskManager::StepTask(ITaskPtr task, TaskExecutionOption option)
{
    TaskStatusPtr status = task->GetStatus();
    if (option == TaskExecutionOption::StartPaused) {
        status->Pause();
    }
    // The task's own routine is not created until the pause is lifted.
    while (status->Paused()) {
        co_yield nullptr;
    }
    Engine::Routine routine = task->Update();
    bool yielded = true;
    for (;;) {
        // Set again on each pass, because other tasks step in between and overwrite it.
        runningTask_ = task;
        if (status->Running()) {
            yielded = routine.MoveNext();
        } else if (status->Completed()) {
            co_return;
        }
        // A paused task passes both tests above and only yields, so its routine stays where it
        // was. A routine that has just finished yields an empty value here and returns on the next
        // pass: with one yield of its own, the passes are yield, finish, then return.
        co_yield routine.IsValid() && !routine.IsFinished() ? routine.Current() : Engine::YieldValue{};
        if (!yielded) {
            co_return;
        }
    }
}

bool TaskManager::Advance(const Entry& entry)
{
    try {
        return entry.routine->MoveNext();
    } catch (const std::exception& e) {
        LogStepError(entry.task, e);
        // End the run that threw, unless it already ended or the task moved on to a new run.
        if (!entry.status->Completed() && entry.task->GetStatus() == entry.status) {
            // Failing the task can run its end callbacks. If one throws, the exception leaves this
            // function: UpdateTasks catches it, but during a first step it goes on to the caller
            // of StartTask.
            entry.task->Fail(e.what());
        }
        return true; // reports its end at the next pass
    }
}

void TaskManager::LogStepError(const ITaskPtr& task, const std::exception& e)
{
    if (const auto* check = dynamic_cast<const CheckStateException*>(&e)) {
        Engine::Debug::LogError("Error updating check state task with id '" + IdText(task) + "', \nCurrent State " +
                                check->CurrentState() + " \n Expected State " + check->ExpectedState());
        return;
    }
    Engine::Debug::LogError("Error updating task with id '" + IdText(task) + "', Exception: " + e.what() +
                            ". \nStackTrace: " + ExceptionTypeName(e));
}

void TaskManager::UpdateTasks(std::vector<Entry>& list)
{
    std::unordered_set<const Engine::Routine*>* finished = nullptr;
    std::unordered_set<const Engine::Routine*> finishedStore;
    // The size is read on every round, so a task added to this list by a step is stepped again in
    // the same pass: if the first of two tasks starts a third, index 2 is reached too. Indexes and
    // the copied entry also survive a reallocation of the list.
    for (std::size_t i = 0; i < list.size(); ++i) {
        Entry entry = list[i]; // the list may grow while the step runs
        bool more = false;
        try {
            more = Advance(entry);
        } catch (const std::exception& e) {
            // An end callback of a failed task threw.
            Engine::Debug::LogException(e.what());
            more = true;
        }
        if (!more) {
            finished = &finishedStore;
            // Marked by routine address, since one task may have two entries after being started
            // again. The entries stay in the list until the loop is over, which keeps the indexes
            // valid and the addresses unique.
            finished->insert(entry.routine.get());
        }
    }
    if (finished) {
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const Entry& e) { return finished->count(e.routine.get()) != 0; }),
                   list.end());
    }
}

void TaskManager::Update()
{
    UpdateTasks(updatingTasks_);
}

void TaskManager::LateUpdate()
{
    UpdateTasks(postUpdatingTasks_);
}

void TaskManager::ProcessEndTask(const ITaskPtr& task)
{
    // Must be read before RemoveTask. A task that ends while still queued holds no locks, and
    // releasing its resource names would unlock them under the task that does hold them.
    const bool wasRunning = std::find(running_.begin(), running_.end(), task) != running_.end();
    for (const auto& tag : task->Tags()) {
        tasksByTag_.Remove(tag, task);
    }
    RemoveTask(task);
    // Waiting tasks start before the end callbacks run, so a callback that executes a task for the
    // same resource queues behind one just started from the queue.
    if (wasRunning) {
        ReleaseResources(task);
    }
    TaskStatusPtr status = task->GetStatus();
    // Copied because a callback may add or remove callbacks on this status. One added during the
    // loop is not run and is dropped by the clearing below.
    auto callbacks = status->EndCallbacks;
    for (const auto& callback : callbacks) {
        callback(task);
    }
    status->CleanCallbacks();
}

// Does nothing when the task is absent, which callers rely on after a Cancel that has already
// removed it through ProcessEndTask.
void TaskManager::RemoveTask(const ITaskPtr& task)
{
    auto it = std::find(running_.begin(), running_.end(), task);
    if (it != running_.end()) {
        running_.erase(it);
    }
}

// Resources must still return the names the task was queued under, or an entry stays behind.
void TaskManager::RemoveFromPending(const ITaskPtr& task)
{
    for (const auto& r : task->Resources()) {
        pending_.Remove(r, task);
    }
}

void TaskManager::ReleaseResources(const ITaskPtr& task)
{
    // All names are freed before any candidate is tested, so a task waiting for two of them can
    // start.
    for (const auto& r : task->Resources()) {
        lockedResources_.erase(r);
    }
    for (const auto& r : task->Resources()) {
        const auto* queue = pending_.Get(r);
        if (!queue) {
            continue;
        }
        ITaskPtr next;
        // Takes the first candidate whose resources are all free, so one may overtake another: if
        // the first needs A and B with B still held, and the second needs only A, the second
        // starts.
        for (const auto& candidate : *queue) {
            if (!AnyLocked(candidate)) {
                next = candidate;
                break;
            }
        }
        if (next) {
            // Taken out of the queues first: StartTask can end the task at once and re-enter this
            // method, which would otherwise find it waiting again.
            RemoveFromPending(next);
            StartTask(next, TaskExecutionOption::None, TaskExecutionLoop::Update);
        }
    }
}

void TaskManager::ClearAllTasks()
{
    // Cancelling can free resources and start queued tasks, which join running_ and are cancelled
    // in turn; hence a loop until empty rather than over a copy.
    while (!running_.empty()) {
        ITaskPtr task = running_.front();
        try {
            task->Cancel();
        } catch (const std::exception& e) {
            Engine::Debug::LogException(e.what());
        }
        // Guarantees progress when Cancel threw before the task was unlisted.
        RemoveTask(task);
    }
    std::vector<ITaskPtr> queued(pending_.Values().begin(), pending_.Values().end());
    for (const auto& task : queued) {
        for (const auto& tag : task->Tags()) {
            tasksByTag_.Remove(tag, task);
        }
    }
    pending_.Clear();
}

void TaskManager::ClearAllScopeTasks(const std::string& scope)
{
    // A copy, because Cancel and RemoveTask change running_ during the loop.
    std::vector<ITaskPtr> running = running_;
    for (const auto& task : running) {
        if (task->GetStatus()->Scope() == scope) {
            task->Cancel();
            RemoveTask(task);
        }
    }
    // Also a copy, because RemoveFromPending changes the queues being walked.
    std::vector<ITaskPtr> queued(pending_.Values().begin(), pending_.Values().end());
    for (const auto& task : queued) {
        if (task->GetStatus()->Scope() == scope) {
            for (const auto& tag : task->Tags()) {
                tasksByTag_.Remove(tag, task);
            }
            RemoveFromPending(task);
        }
    }
}

} // namespace Corvane::Tasks
