/*
 * Decides which triggers are open from their run count, kind and lock, and tells its listeners.
 * Once Init has subscribed, screen, popup and run-count events enter at OnEvent and go on to
 * CheckIgnorableTaskTriggers, which announces that something is available without naming it; a
 * listener then asks GetAvailableTaskTrigger for the sorted list. MarkTaskTriggerAsCompleted
 * stores a finished run and raises the event that leads back to OnEvent. The ignore and pause
 * flags stop the event-driven checks, but not direct calls to the list methods.
 */
#include "tasks/engine/triggers/TaskTriggersService.h"

#include <algorithm>
#include <limits>

#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tasks/engine/locks/BasicOperationContext.h"
#include "tasks/engine/locks/LockService.h"
#include "tasks/engine/triggers/ScreenEvents.h"
#include "tasks/engine/triggers/TaskTriggersSettings.h"
#include "tasks/engine/triggers/UIManagerScreenEvents.h"

namespace Corvane::TaskTriggers {

using Tasks::Value;

namespace {
// Held in a function so that the pointer exists at its first use, whatever order static objects
// are set up in.
std::shared_ptr<TaskTriggersService>& Installed()
{
    static std::shared_ptr<TaskTriggersService> instance;
    return instance;
}

// Locks find the event under the key "event". For empty arguments the key is left out altogether,
// so a condition has to cope without it.
Locks::BasicOperationContext MakeContext(const Value& eventArgs)
{
    Locks::BasicOperationContext context;
    if (!eventArgs.IsEmpty()) {
        context.Put("event", eventArgs);
    }
    return context;
}
} // namespace

// The reference should not be kept across SetInstance, which may destroy the service it refers to.
TaskTriggersService& TaskTriggersService::Instance()
{
    return *SharedInstance();
}

std::shared_ptr<TaskTriggersService> TaskTriggersService::SharedInstance()
{
    if (!Installed()) {
        Installed() = std::make_shared<TaskTriggersService>();
    }
    return Installed();
}

void TaskTriggersService::SetInstance(std::shared_ptr<TaskTriggersService> service)
{
    Installed() = std::move(service);
}

TaskTriggersService::TaskTriggersService() = default;

TaskTriggersService::~TaskTriggersService() = default;

void TaskTriggersService::Init()
{
    // Dropped before listened_ changes, because the first two belong to events of the old source,
    // which may be destroyed with its last pointer.
    screenSubscription_.Reset();
    popupSubscription_.Reset();
    runsSubscription_.Reset();
    listened_ = screenEvents_;
    if (!listened_ && UI::UIManager::IsAvailable()) {
        if (UI::UIManager* ui = UI::UIManager::Instance()) {
            listened_ = std::make_shared<UIManagerScreenEvents>(*ui);
        }
    }
    if (!listened_) {
        listened_ = ScreenEvents::Instance();
    }
    auto handler = [this](const void* sender, const Value& args) { OnEvent(sender, args); };
    screenSubscription_ = Engine::Subscription(listened_->OnShowScreen(), handler);
    popupSubscription_ = Engine::Subscription(listened_->OnShowPopup(), handler);
    // The service hears its own event, so a counted run leads to a new check just as a shown
    // screen does.
    runsSubscription_ =
        Engine::Subscription(OnTaskTriggerIdRunsChanged,
                             [this](TaskTriggersService& sender, const TaskTriggerIdRunsChangedEventArgsPtr& args) {
                                 OnEvent(&sender, Value(args));
                             });
}

int TaskTriggersService::GetInt(const std::string& key, int defaultValue)
{
    return Engine::PlayerPrefs::GetInt(key, defaultValue);
}

void TaskTriggersService::SetInt(const std::string& key, int value)
{
    Engine::PlayerPrefs::SetInt(key, value);
    Engine::PlayerPrefs::Save();
}

void TaskTriggersService::OnEvent(const void*, const Value& eventArgs)
{
    // Events are dropped here, not queued: whoever ends the pause or the ignoring has to ask for a
    // check to catch up.
    if (ignoreEvents_ || isPaused_) {
        return;
    }
    CheckIgnorableTaskTriggers(eventArgs);
}

void TaskTriggersService::CheckTriggers()
{
    if (ignoreEvents_ || isPaused_) {
        return;
    }
    CheckIgnorableTaskTriggers(Value());
}

void TaskTriggersService::CheckPendingTaskTriggers(const Value& eventArgs)
{
    if (ignoreEvents_ || isPaused_) {
        return;
    }
    CheckIgnorableTaskTriggers(eventArgs);
}

bool TaskTriggersService::IsAvailable(const TaskTriggerDefinition& trigger, bool ignorables,
                                      Locks::IOperationContext& context)
{
    // A count of 1 closes an only-once trigger whatever its lock says, while a repeatable one with
    // a count of 5 still goes on to the lock check.
    if (trigger.OnlyOnce() && GetTaskTriggersTimesCompleted(trigger.Name()) > 0) {
        return false;
    }
    if (trigger.Ignorable() != ignorables) {
        return false;
    }
    // A lock whose check fails is closed: the error is logged, the other triggers are still checked.
    try {
        return Locks::LockService::Instance().CheckLock(trigger.Lock().get(), &context);
    } catch (const std::exception& e) {
        Engine::Debug::LogError("Lock of task trigger " + trigger.Name() + " could not be checked: " + e.what());
        return false;
    }
}

// Stops at the first open trigger in file order, which need not be the best one. With open
// triggers of priority 1 and then 5, the event is raised once, at the first; a listener that asks
// for the list finds 5 in front.
void TaskTriggersService::CheckIgnorableTaskTriggers(const Value& eventArgs)
{
    Locks::BasicOperationContext context = MakeContext(eventArgs);
    // Held for the scan: a check may run while the registry is replaced.
    std::shared_ptr<TaskTriggerDefinitionMap> definitions = TaskTriggersSettings::Instance().Definitions();
    if (!definitions) {
        return;
    }
    for (const auto& [name, trigger] : *definitions) {
        if (!trigger || !IsAvailable(*trigger, true, context)) {
            continue;
        }
        if (!TaskTriggerAvailable.Empty()) {
            TaskTriggerAvailable.Invoke(*this, std::make_shared<TaskTiggersServiceEventArgs>(
                                                   eventArgs, std::vector<TaskTriggerDefinitionPtr>{}));
        }
        return;
    }
}

std::vector<TaskTriggerDefinitionPtr> TaskTriggersService::GetAvailableTaskTrigger(const Value& eventArgs,
                                                                                   bool ignorables)
{
    Locks::BasicOperationContext context = MakeContext(eventArgs);
    std::vector<TaskTriggerDefinitionPtr> available;
    std::shared_ptr<TaskTriggerDefinitionMap> definitions = TaskTriggersSettings::Instance().Definitions();
    if (!definitions) {
        return available;
    }
    for (const auto& [name, trigger] : *definitions) {
        if (trigger && IsAvailable(*trigger, ignorables, context)) {
            available.push_back(trigger);
        }
    }
    // A stable sort keeps ties in file order: A, B, C with priorities 1, 5, 5 come out as B, C, A.
    std::stable_sort(available.begin(), available.end(), &TaskTriggersService::SortByPriority);
    return available;
}

std::vector<TaskTriggerDefinitionPtr> TaskTriggersService::GetAvailableTaskTriggers(const Value& eventArgs)
{
    return GetAvailableTaskTrigger(eventArgs, true);
}

// Does not look at ignoreEvents_ or isPaused_, so it also works while a trigger's task is running.
void TaskTriggersService::TryExecuteNotIgnorableMessages(const Value& eventArgs)
{
    std::vector<TaskTriggerDefinitionPtr> messages = GetAvailableTaskTrigger(eventArgs, false);
    if (messages.empty()) {
        return;
    }
    InstantMessageAvailable.Invoke(*this,
                                   std::make_shared<TaskTiggersServiceEventArgs>(eventArgs, std::move(messages)));
}

int TaskTriggersService::GetTaskTriggersTimesCompleted(const std::string& name)
{
    // A trigger named "intro" is counted under "taskTrigger-intro", and one without an entry has 0
    // runs. Renaming a trigger therefore starts its count afresh.
    return GetInt(KeyPrefix + name, 0);
}

void TaskTriggersService::MarkTaskTriggerAsCompleted(const std::string& name)
{
    const std::string key = KeyPrefix + name;
    const int runs = GetInt(key, 0);
    // The count stops at the largest int. Adding one more would overflow, and a negative count
    // would make an only-once trigger look as if it had not run.
    SetInt(key, runs < std::numeric_limits<int>::max() ? runs + 1 : runs);
    // Raised after the count is written, so an only-once trigger is already closed when a listener
    // checks again.
    if (!OnTaskTriggerIdRunsChanged.Empty()) {
        OnTaskTriggerIdRunsChanged.Invoke(*this, std::make_shared<TaskTriggerIdRunsChangedEventArgs>());
    }
}

bool TaskTriggersService::SortByPriority(const TaskTriggerDefinitionPtr& a, const TaskTriggerDefinitionPtr& b)
{
    // Must stay strict: with >=, two equal priorities would each sort before the other, which
    // std::stable_sort does not allow. Both pointers must be set; GetAvailableTaskTrigger leaves
    // null ones out.
    return a->Priority() > b->Priority();
}

} // namespace Corvane::TaskTriggers
