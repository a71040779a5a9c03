#pragma once
// A weighted step of the start-up graph: its work is one routine, run in time-boxed batches.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/routines/Routine.h"

namespace Game::Loading {

enum class TaskState
{
    Waiting = 0,
    Running = 1,
    Completed = 2,
};

class LoadingTask
{
public:
    static constexpr float DefaultWeight = 1.0f;

    explicit LoadingTask(float weight = DefaultWeight) : weight_(weight) {}
    virtual ~LoadingTask() = default;

    TaskState State() const { return state_; }
    float Weight() const { return weight_; }
    const std::vector<std::string>& Dependencies() const { return dependencies_; }
    LoadingTask& AddDependencies(std::initializer_list<std::string> dependencies);

    virtual float MinStepTime() const { return 0.2f; }
    virtual int MinCheckCount() const { return 5; }
    // The class name without namespace.
    virtual std::string Name() const = 0;
    // 1 once completed, else 0.
    virtual float Progress() const { return state_ == TaskState::Completed ? 1.0f : 0.0f; }
    virtual Engine::Routine Update() = 0;

    // The run routine: logs, batches Update and calls onCompleted once it ends. A task that is not
    // Waiting ends at once. A throwing Update logs "{Name} failed" and calls onFailed instead.
    static Engine::Routine Execute(std::shared_ptr<LoadingTask> task, std::function<void()> onCompleted,
                                   std::function<void(const std::string& message)> onFailed = nullptr);

    // A cancelled task's routine stops at its next step and never calls back.
    void Cancel() { cancelled_ = true; }
    bool Cancelled() const { return cancelled_; }

private:
    TaskState state_ = TaskState::Waiting;
    float weight_;
    std::vector<std::string> dependencies_;
    bool cancelled_ = false;
};

using LoadingTaskPtr = std::shared_ptr<LoadingTask>;

} // namespace Game::Loading
