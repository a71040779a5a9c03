/*
 * Runs one built task by driving its subtask tree and keeping the task's own status in step with
 * it. Update() forwards each step of the tree and marks success at the end, while cancel, skip,
 * pause and resume go to both the tree and the base class. Reset() readies the same object for
 * another run.
 */
#include "tasks/engine/runtime/TaskContainer.h"

#include "tasks/engine/runtime/TaskResourceResolver.h"

namespace Corvane::Tasks {

TaskContainer::TaskContainer(std::shared_ptr<const Model::Definitions::TaskDefinition> definition,
                             std::shared_ptr<ISubTask> task, std::shared_ptr<Parameter::TaskParameterList> parameters,
                             const TaskResourceResolver* taskResourceResolver)
    : definition_(std::move(definition)), task_(std::move(task)),
      parameters_(parameters ? std::move(parameters) : std::make_shared<Parameter::TaskParameterList>())
{
    if (task_) {
        task_->SetOwner(this);
    }
    // The resolver is used only inside this constructor and not stored, so the caller may destroy
    // it afterwards.
    if (taskResourceResolver) {
        Require(taskResourceResolver->Resolve());
    }
}

Engine::Routine TaskContainer::Update()
{
    if (!task_) {
        // Success is set only while the status is still running, so a run already ended some other
        // way keeps its result.
        if (GetStatus()->Running()) {
            Success();
        }
        co_return;
    }
    Engine::Routine root = task_->Update();
    for (;;) {
        if (root.MoveNext()) {
            co_yield root.Current();
            continue;
        }
        if (GetStatus()->Running()) {
            Success();
        }
        co_return;
    }
}

void TaskContainer::Cancel()
{
    if (task_) {
        task_->Cancel();
    }
    if (CancelHook) {
        // The hook is copied first, so it stays alive if it clears or replaces CancelHook while it
        // runs.
        auto hook = CancelHook;
        hook();
    }
    AbstractTask::Cancel();
}

void TaskContainer::Skip()
{
    if (task_) {
        task_->Skip();
    }
    AbstractTask::Skip();
}

void TaskContainer::Pause()
{
    AbstractTask::Pause();
    if (task_) {
        task_->Pause();
    }
}

void TaskContainer::Resume()
{
    AbstractTask::Resume();
    if (task_) {
        task_->Resume();
    }
}

void TaskContainer::Reset()
{
    SetupStatus();
    // The id is given by the start form of each run; a run that gives none shows none.
    SetId(Value{});
    parameters_->Reset();
    for (auto& c : constants_) {
        c->Reset();
    }
    CancelHook = nullptr;
}

std::string TaskContainer::ToString() const
{
    return "TaskContainer ---> Name [" + Name() + "], Parameters: [" + parameters_->ToString() + "]";
}

} // namespace Corvane::Tasks
