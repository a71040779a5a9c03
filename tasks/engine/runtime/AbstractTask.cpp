/*
 * Moves a task's status between states and calls the matching end handler. Start stores the
 * handlers and sets a status that has not started to running. Cancel, Skip, Fail and Success set
 * the end state before they call the handler, so the handler already sees the result. The status
 * is shared, so whoever holds it can follow the changes.
 */
#include "tasks/engine/runtime/AbstractTask.h"

#include "tasks/engine/runtime/TaskErrors.h"

namespace Corvane::Tasks {

AbstractTask::AbstractTask()
{
    // No shared owner exists during construction, so the status begins without its task and
    // GetStatus links it later.
    SetupStatus();
}

void AbstractTask::SetupStatus()
{
    // The weak back-reference is filled in on first use, once a shared owner exists.
    status_ = std::make_shared<TaskStatus>(std::weak_ptr<ITask>(), count);
    ++count;
}

const std::shared_ptr<TaskStatus>& AbstractTask::GetStatus() const
{
    if (!status_->HasTask()) {
        if (auto self = weak_from_this().lock()) {
            status_->SetTask(std::static_pointer_cast<ITask>(std::const_pointer_cast<AbstractTask>(self)));
        }
    }
    return status_;
}

ITaskPtr AbstractTask::Self()
{
    // shared_from_this throws bad_weak_ptr when no shared pointer owns the task.
    return std::static_pointer_cast<ITask>(shared_from_this());
}

void AbstractTask::Start(TaskHandler onSuccess, TaskHandler onCanceled, TaskHandler onSkipped, TaskHandler onError)
{
    OnSuccess = std::move(onSuccess);
    OnCanceled = std::move(onCanceled);
    OnSkipped = std::move(onSkipped);
    OnError = std::move(onError);
    if (status_->NotStarted()) {
        status_->SetState(TaskState::Running);
    }
}

void AbstractTask::Cancel()
{
    status_->SetState(TaskState::Cancelled);
    if (OnCanceled) {
        // The copy keeps the running function alive if the handler replaces OnCanceled, for
        // instance through Start.
        auto handler = OnCanceled;
        handler(Self());
    }
}

void AbstractTask::Skip()
{
    status_->SetState(TaskState::Skipped);
    if (OnSkipped) {
        auto handler = OnSkipped;
        handler(Self());
    }
}

void AbstractTask::Pause()
{
    if (status_->Running()) {
        status_->SetState(TaskState::Paused);
    }
}

void AbstractTask::Resume()
{
    if (status_->Paused()) {
        status_->SetState(TaskState::Running);
    }
}

void AbstractTask::Fail(const std::string& message)
{
    // The message is stored first, so it is there when the error handler runs.
    status_->ErrorMsg = message;
    status_->SetState(TaskState::Failed);
    if (OnError) {
        auto handler = OnError;
        handler(Self());
    }
}

void AbstractTask::Success()
{
    // A paused task is refused too; it must be resumed before it can succeed.
    if (!status_->Running()) {
        throw InvalidOperationException(std::string("TaskStatus on ") + TaskStateName(status_->State()) +
                                        ": A running task cant be completed twice.");
    }
    status_->SetState(TaskState::Succeeded);
    if (OnSuccess) {
        auto handler = OnSuccess;
        handler(Self());
    }
}

std::string AbstractTask::ToString() const
{
    return "AbstractTask";
}

} // namespace Corvane::Tasks
