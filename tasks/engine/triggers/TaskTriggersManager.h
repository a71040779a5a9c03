#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/routines/Routine.h"
#include "foundation/core/SceneBehaviourSingleton.h"
#include "tasks/engine/runtime/TaskStatus.h"
#include "tasks/engine/triggers/TaskTriggersService.h"

namespace Corvane::TaskTriggers {

// Runs the task of the best available trigger, one at a time, and counts the run when it ends. The
// library's manager never runs anything (SkipTaskTriggers); a game derives it, binds it to its service in
// its Initialize hook and returns false there.
class TaskTriggersManager : public Utils::SceneBehaviourSingleton<TaskTriggersManager>
{
public:
    using Utils::SceneBehaviourSingleton<TaskTriggersManager>::Initialize;
    // Binds the manager to the service's TaskTriggerAvailable and InstantMessageAvailable.
    void Initialize(std::shared_ptr<TaskTriggersService> taskTriggersService);
    virtual bool SkipTaskTriggers() const { return true; }

    void OnTaskTriggerAvailable(TaskTriggersService& sender, const TaskTiggersServiceEventArgsPtr& args);
    // Starts the available ordinary trigger of highest priority, unless one runs already.
    void ExecuteCurrentTask(const Tasks::Value& eventArgs);
    void ExecuteTaskTrigger(const TaskTriggerDefinitionPtr& taskTrigger, const Tasks::Value& eventArgs);
    // Each event object once.
    void OnInstantMessageAvailable(TaskTriggersService& sender, const TaskTiggersServiceEventArgsPtr& args);
    // Starts every message's task without waiting for it or counting it.
    void ExecuteInstantMessages(const Tasks::Value& eventArgs, const std::vector<TaskTriggerDefinitionPtr>& messages);
    // Checks without an event, unless the service ignores events or is paused.
    void CheckTriggers();

    const TaskTriggerDefinitionPtr& CurrentTaskTrigger() const { return currentTaskTrigger; }
    bool IsExecutingTask() const { return currentTaskTrigger != nullptr; }
    std::string GetCurrentTaskTriggerName() const { return currentTaskTrigger ? currentTaskTrigger->Name() : ""; }
    const std::shared_ptr<TaskTriggersService>& BoundService() const { return taskTriggersService; }

    void Update() override;
    void Destroy() override;

protected:
    std::shared_ptr<TaskTriggersService> taskTriggersService;
    TaskTriggerDefinitionPtr currentTaskTrigger;
    Tasks::TaskStatusPtr currentTask;
    TaskTiggersServiceEventArgsPtr lastEvent;

private:
    Engine::Routine WaitTaskComplete(Tasks::TaskStatusPtr task);
    // Counts the run and frees the manager; the check that follows runs now, or in the next frame's update
    // when the task ended within the step that started it.
    void EndTask(bool checkNow);
    void ClearCurrent();

    Engine::Subscription availableSubscription_;
    Engine::Subscription instantSubscription_;
    bool checkNextFrame_ = false;
    bool pausedAtEnd_ = false;
};

} // namespace Corvane::TaskTriggers
