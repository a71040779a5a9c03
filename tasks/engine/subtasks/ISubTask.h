#pragma once
#include "engine/routines/Routine.h"

namespace Engine::Reflect {
template <typename T> class ClassBuilder;
}

namespace Corvane::Tasks {

class TaskContainer;

// The contract of every node of a task's tree, leaf or group.
class ISubTask
{
public:
    virtual ~ISubTask() = default;
    virtual TaskContainer* Owner() const = 0;
    virtual void SetOwner(TaskContainer* owner) = 0;
    // A new routine for one run of the subtask.
    virtual Engine::Routine Update() = 0;
    // True when the routine does its work without waiting for frames.
    virtual bool AtOnce() const = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Cancel() = 0;
    virtual void Skip() = 0;
};

} // namespace Corvane::Tasks
