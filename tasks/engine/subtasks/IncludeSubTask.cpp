/*
 * Runs another configured task, named by a parameter, as one step of the current task. Update
 * collects the arguments, starts the task through the manager, then yields a frame at a time while
 * its status is running. Cancel, Skip, Pause and Resume can arrive between those frames, and
 * forwarding_ decides whether they are passed to the included task's status.
 */
#include "tasks/engine/subtasks/IncludeSubTask.h"

#include "tasks/engine/runtime/TaskConfiguredManager.h"
#include "tasks/engine/runtime/TaskContainer.h"
#include "tasks/engine/subtasks/SubTaskTypes.h"

namespace Corvane::Tasks {

void IncludeSubTask::Bind(Engine::Reflect::ClassBuilder<IncludeSubTask>& b)
{
    SubTaskTypes::BindLeaf<AbstractSubTask>(b);
}

void IncludeSubTask::Setup()
{
    manager_ = &TaskConfiguredManager::Instance();
    taskName_ = GetParameterValue<std::string>("taskName");
    SetupParameterObject();
}

void IncludeSubTask::SetupParameterObject()
{
    taskParameterList_ = std::make_shared<Parameter::TaskParameterList>();
    for (const auto& [name, view] : Parameters()) {
        taskParameterList_->AddParameter(std::make_shared<Parameter::TaskParameter>(name, view->Value()));
    }
}

Engine::Routine IncludeSubTask::Update()
{
    // A new run must not steer the status left in taskStatus_ by the previous one, so forwarding
    // stays off until Execute has returned the new status.
    forwarding_ = false;
    Setup();
    std::string scope;
    if (Owner()) {
        scope = Owner()->GetStatus()->Scope();
    }
    taskStatus_ = manager_->Execute(taskName_, *taskParameterList_, scope);
    forwarding_ = true;
    TrySetParameterValue("taskStatus", taskStatus_);
    // The loop holds its own pointer, so it keeps watching this run even if taskStatus_ is
    // replaced.
    TaskStatusPtr status = taskStatus_;
    while (status->Running()) {
        co_yield nullptr;
    }
    forwarding_ = false;
    if (TryGetParameterValue<bool>("saveResult", false) && status->Parameters()) {
        for (const auto& [name, parameter] : status->Parameters()->Parameters()) {
            TrySetParameterValue(name, parameter->Value());
        }
    }
}

void IncludeSubTask::Cancel()
{
    AbstractSubTask::Cancel();
    if (forwarding_ && taskStatus_) {
        taskStatus_->Cancel();
    }
}

void IncludeSubTask::Skip()
{
    AbstractSubTask::Skip();
    if (forwarding_ && taskStatus_) {
        taskStatus_->Skip();
    }
}

void IncludeSubTask::Pause()
{
    if (forwarding_ && taskStatus_) {
        taskStatus_->Pause();
    }
}

void IncludeSubTask::Resume()
{
    if (forwarding_ && taskStatus_) {
        taskStatus_->Resume();
    }
}

} // namespace Corvane::Tasks
