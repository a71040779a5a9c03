#pragma once
#include <memory>
#include <vector>

#include "tasks/engine/runtime/TaskValue.h"
#include "tasks/engine/triggers/TaskTriggerDefinition.h"

namespace Corvane::TaskTriggers {

// What a trigger check found: the event that caused it (empty for none) and, for instant messages, their
// triggers.
class TaskTiggersServiceEventArgs
{
public:
    TaskTiggersServiceEventArgs() = default;
    TaskTiggersServiceEventArgs(Tasks::Value originalArgs, std::vector<TaskTriggerDefinitionPtr> instantMessages)
        : OriginalArgs(std::move(originalArgs)), InstantMessages(std::move(instantMessages))
    {}

    Tasks::Value OriginalArgs;
    std::vector<TaskTriggerDefinitionPtr> InstantMessages;
};

using TaskTiggersServiceEventArgsPtr = std::shared_ptr<const TaskTiggersServiceEventArgs>;

} // namespace Corvane::TaskTriggers
