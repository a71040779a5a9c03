#pragma once
#include <memory>
#include <string>

#include "tasks/engine/runtime/TaskStatus.h"
#include "tasks/engine/subtasks/AbstractSubTask.h"

namespace Corvane::Tasks {

class TaskConfiguredManager;

// Runs another configured task as one step: passes its arguments on, waits, optionally copies results back.
class IncludeSubTask : public AbstractSubTask
{
public:
    using AbstractSubTask::AbstractSubTask;
    static void Bind(Engine::Reflect::ClassBuilder<IncludeSubTask>& b);
    Engine::Routine Update() override;
    void Cancel() override;
    void Skip() override;
    void Pause() override;
    void Resume() override;

    const TaskStatusPtr& IncludedStatus() const { return taskStatus_; }

protected:
    void Setup();
    void SetupParameterObject();

private:
    TaskConfiguredManager* manager_ = nullptr;
    std::string taskName_;
    std::shared_ptr<Parameter::TaskParameterList> taskParameterList_;
    TaskStatusPtr taskStatus_;
    // From the start of the included task until the include's routine ends.
    bool forwarding_ = false;
};

} // namespace Corvane::Tasks
