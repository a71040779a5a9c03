#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "tasks/engine/locks/IOperationContext.h"
#include "tasks/engine/triggers/IScreenEvents.h"
#include "tasks/engine/triggers/ITaskTriggersService.h"
#include "tasks/engine/triggers/TaskTiggersServiceEventArgs.h"
#include "tasks/engine/triggers/TaskTriggerIdRunsChangedEventArgs.h"

namespace Corvane::TaskTriggers {

// Decides which triggers are available and announces them; keeps the run counts.
class TaskTriggersService : public ITaskTriggersService
{
public:
    static constexpr const char* KeyPrefix = "taskTrigger-";

    // The process's service; the first use creates a library service unless one was installed.
    static TaskTriggersService& Instance();
    static std::shared_ptr<TaskTriggersService> SharedInstance();
    // Installs a service (a subclass), replacing any earlier one; null forgets it.
    static void SetInstance(std::shared_ptr<TaskTriggersService> service);

    TaskTriggersService();
    ~TaskTriggersService() override;
    TaskTriggersService(const TaskTriggersService&) = delete;
    TaskTriggersService& operator=(const TaskTriggersService&) = delete;

    bool IgnoreEvents() const override { return ignoreEvents_; }
    void SetIgnoreEvents(bool ignore) override { ignoreEvents_ = ignore; }
    std::vector<TaskTriggerDefinitionPtr> GetAvailableTaskTriggers(const Tasks::Value& eventArgs) override;
    void CheckPendingTaskTriggers(const Tasks::Value& eventArgs) override;
    // Listens to the screens and popups shown (the events set with SetScreenEvents, else the scene's UI
    // manager, else the process's ScreenEvents) and to the service's own run-count changes; calling it again
    // subscribes anew, never twice.
    virtual void Init();
    // The run-count store: the device's preferences, saved after every write. A value set must be read back
    // at once by the next GetInt.
    virtual int GetInt(const std::string& key, int defaultValue);
    virtual void SetInt(const std::string& key, int value);

    bool IsPaused() const { return isPaused_; }
    void Pause() { isPaused_ = true; }
    // Allows checks again; checks nothing itself.
    void Resume() { isPaused_ = false; }

    // Where Init listens for shown screens and popups.
    void SetScreenEvents(std::shared_ptr<IScreenEvents> events) { screenEvents_ = std::move(events); }
    const std::shared_ptr<IScreenEvents>& ScreenEventsSource() const { return listened_; }

    void OnEvent(const void* sender, const Tasks::Value& eventArgs);
    // Checks without an event, unless events are ignored or the service is paused.
    void CheckTriggers();
    // Raises TaskTriggerAvailable once when some ordinary trigger is available.
    void CheckIgnorableTaskTriggers(const Tasks::Value& eventArgs);
    // The available triggers of one kind (ordinary or instant messages), highest priority first; equal
    // priorities keep their file order.
    std::vector<TaskTriggerDefinitionPtr> GetAvailableTaskTrigger(const Tasks::Value& eventArgs, bool ignorables);
    // Raises InstantMessageAvailable with the available instant messages, when there are any.
    void TryExecuteNotIgnorableMessages(const Tasks::Value& eventArgs);

    int GetTaskTriggersTimesCompleted(const std::string& name);
    bool IsFirstRun(const std::string& name) { return GetTaskTriggersTimesCompleted(name) == 0; }
    // Adds one to the trigger's run count, then raises OnTaskTriggerIdRunsChanged.
    void MarkTaskTriggerAsCompleted(const std::string& name);

    // The order of availability: higher priority first.
    static bool SortByPriority(const TaskTriggerDefinitionPtr& a, const TaskTriggerDefinitionPtr& b);

    Engine::Event<TaskTriggersService&, const TaskTiggersServiceEventArgsPtr&> TaskTriggerAvailable;
    Engine::Event<TaskTriggersService&, const TaskTiggersServiceEventArgsPtr&> InstantMessageAvailable;
    Engine::Event<TaskTriggersService&, const TaskTriggerIdRunsChangedEventArgsPtr&> OnTaskTriggerIdRunsChanged;

private:
    bool IsAvailable(const TaskTriggerDefinition& trigger, bool ignorables, Locks::IOperationContext& context);

    bool ignoreEvents_ = false;
    bool isPaused_ = false;
    std::shared_ptr<IScreenEvents> screenEvents_;
    std::shared_ptr<IScreenEvents> listened_;
    Engine::Subscription screenSubscription_;
    Engine::Subscription popupSubscription_;
    Engine::Subscription runsSubscription_;
};

} // namespace Corvane::TaskTriggers
