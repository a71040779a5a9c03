/*
 * Declares the calls through which a trigger service is asked for available triggers, told to
 * check pending ones against an event, and set to ignore events; a concrete service supplies them.
 */
#pragma once
#include <vector>

#include "tasks/engine/runtime/TaskValue.h"
#include "tasks/engine/triggers/TaskTriggerDefinition.h"

namespace Corvane::TaskTriggers {

class ITaskTriggersService
{
public:
    virtual ~ITaskTriggersService() = default;
    virtual bool IgnoreEvents() const = 0;
    virtual void SetIgnoreEvents(bool ignore) = 0;
    // The available ordinary triggers, highest priority first.
    virtual std::vector<TaskTriggerDefinitionPtr> GetAvailableTaskTriggers(const Tasks::Value& eventArgs) = 0;
    virtual void CheckPendingTaskTriggers(const Tasks::Value& eventArgs) = 0;
};

} // namespace Corvane::TaskTriggers
