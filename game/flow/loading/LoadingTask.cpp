/*
 * Drives one task from Waiting through Running to Completed by stepping its batched Update, and
 * reports the end through a callback. The routine holds the shared pointer, so the task lives as
 * long as its run. A failed or cancelled task stays in Running, so it cannot be started again and
 * dependents keep waiting for it.
 */
#include "game/flow/loading/LoadingTask.h"

#include "engine/core/Guard.h"
#include "engine/log/Debug.h"
#include "foundation/core/Enumerators.h"

namespace Game::Loading {

LoadingTask& LoadingTask::AddDependencies(std::initializer_list<std::string> dependencies)
{
    dependencies_.insert(dependencies_.end(), dependencies.begin(), dependencies.end());
    return *this;
}

Engine::Routine LoadingTask::Execute(std::shared_ptr<LoadingTask> task, std::function<void()> onCompleted,
                                     std::function<void(const std::string&)> onFailed)
{
    if (!task || task->state_ != TaskState::Waiting || task->cancelled_)
        co_return;
    Engine::Debug::LogFormat("Running {0}", task->Name());
    task->state_ = TaskState::Running;
    Engine::Routine batch = Utils::BatchEnumerator(task->Update(), task->MinStepTime(), task->MinCheckCount());
    while (true) {
        bool more = false;
        std::string failure;
        // The error text is carried out of the handlers so that the cancel check below comes
        // before any logging or callback.
        try {
            more = batch.MoveNext();
        } catch (const std::exception& e) {
            failure = Engine::ExceptionTypeName(e) + ": " + e.what();
        } catch (...) {
            failure = "unknown exception";
        }
        if (task->cancelled_)
            co_return;
        if (!failure.empty()) {
            Engine::Debug::LogErrorFormat("{0} failed: {1}", task->Name(), failure);
            if (onFailed)
                onFailed(failure);
            co_return;
        }
        if (!more)
            break;
        co_yield batch.Current();
        if (task->cancelled_)
            co_return;
    }
    // Set before onCompleted, because the container's callback reads the states to find the tasks
    // that are now ready.
    task->state_ = TaskState::Completed;
    Engine::Debug::LogFormat("{0} completed", task->Name());
    if (onCompleted)
        onCompleted();
}

} // namespace Game::Loading
