#pragma once
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/routines/Routine.h"
#include "tasks/engine/runtime/TaskValue.h"

namespace Corvane::Tasks {

class ITask;
class TaskStatus;
using TaskHandler = std::function<void(const std::shared_ptr<ITask>&)>;

// What the task manager starts, steps and ends.
class ITask
{
public:
    virtual ~ITask() = default;
    virtual void Start(TaskHandler onSuccess, TaskHandler onCanceled, TaskHandler onSkipped, TaskHandler onError) = 0;
    virtual void Cancel() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Skip() = 0;
    // Ends the run as Failed with the message and runs the error handler.
    virtual void Fail(const std::string& message) = 0;
    virtual const std::shared_ptr<TaskStatus>& GetStatus() const = 0;
    // The task's routine for the current run.
    virtual Engine::Routine Update() = 0;
    virtual const std::set<std::string>& Tags() const = 0;
    virtual const std::set<std::string>& Resources() const = 0;
    virtual void Require(const std::string& resource) = 0;
    virtual const Tasks::Value& Id() const = 0;
    virtual void SetId(Tasks::Value id) = 0;
    virtual std::string ToString() const = 0;
};

using ITaskPtr = std::shared_ptr<ITask>;

} // namespace Corvane::Tasks
