#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tasks/engine/runtime/ITask.h"

namespace Corvane::Tasks {

namespace Parameter {
class TaskParameterList;
}

enum class TaskState
{
    NotStarted = 0,
    Running = 1,
    Paused = 2,
    Cancelled = 3,
    Skipped = 4,
    Failed = 5,
    Succeeded = 6,
};

const char* TaskStateName(TaskState state);

enum class TaskExecutionOption
{
    None = 0,
    StartPaused = 1,
};

enum class TaskExecutionLoop
{
    Update = 0,
    LateUpdate = 1,
};

// A callback run with the ended task; copies compare equal, so one can be removed again.
class EndCallbackDelegate
{
public:
    EndCallbackDelegate() = default;
    template <typename F>
    requires std::is_invocable_v<F&, const ITaskPtr&> &&
        (!std::is_same_v<std::remove_cvref_t<F>, EndCallbackDelegate>)EndCallbackDelegate(F fn)
        : fn_(std::make_shared<const std::function<void(const ITaskPtr&)>>(std::move(fn)))
    {}
    void operator()(const ITaskPtr& task) const
    {
        if (fn_ && *fn_) {
            (*fn_)(task);
        }
    }
    explicit operator bool() const { return fn_ && *fn_; }
    friend bool operator==(const EndCallbackDelegate& a, const EndCallbackDelegate& b) { return a.fn_ == b.fn_; }

private:
    std::shared_ptr<const std::function<void(const ITaskPtr&)>> fn_;
};

// The handle of one run of a task.
class TaskStatus
{
public:
    TaskStatus(std::weak_ptr<ITask> task, std::int32_t id) : task_(std::move(task)), id_(id) {}

    std::vector<EndCallbackDelegate> EndCallbacks;
    std::string ErrorMsg;

    TaskState State() const { return state_; }
    // Only the task's own transitions write the state.
    void SetState(TaskState state) { state_ = state; }
    std::int32_t Id() const { return id_; }
    const std::string& Scope() const { return scope_; }
    void SetScope(std::string scope) { scope_ = std::move(scope); }
    const std::shared_ptr<Parameter::TaskParameterList>& Parameters() const { return parameters_; }
    void SetParameters(std::shared_ptr<Parameter::TaskParameterList> list) { parameters_ = std::move(list); }

    bool NotStarted() const { return state_ == TaskState::NotStarted; }
    bool Running() const { return state_ == TaskState::Running; }
    bool Paused() const { return state_ == TaskState::Paused; }
    bool Cancelled() const { return state_ == TaskState::Cancelled; }
    bool Skipped() const { return state_ == TaskState::Skipped; }
    bool Failed() const { return state_ == TaskState::Failed; }
    bool Succeeded() const { return state_ == TaskState::Succeeded; }
    bool Completed() const { return static_cast<int>(state_) >= static_cast<int>(TaskState::Cancelled); }

    // The task while it exists.
    ITaskPtr GetTask() const { return task_.lock(); }
    bool HasTask() const { return !task_.expired(); }
    void SetTask(std::weak_ptr<ITask> task) { task_ = std::move(task); }

    // Forwarded to the task while this is the status of its current run; an earlier run's status does nothing,
    // and so does a run that has ended.
    void Cancel();
    void Skip();
    void Pause();
    void Resume();

    void AddEndCallback(EndCallbackDelegate callback) { EndCallbacks.push_back(std::move(callback)); }
    void RemoveEndCallback(const EndCallbackDelegate& callback);
    void CleanCallbacks() { EndCallbacks.clear(); }

private:
    ITaskPtr CurrentRunTask() const;

    std::weak_ptr<ITask> task_;
    TaskState state_ = TaskState::NotStarted;
    std::int32_t id_;
    std::string scope_;
    std::shared_ptr<Parameter::TaskParameterList> parameters_;
};

using TaskStatusPtr = std::shared_ptr<TaskStatus>;

} // namespace Corvane::Tasks
