/*
 * Formats a trigger's name, task name and only-once flag as one line of text.
 */
#include "tasks/engine/triggers/TaskTriggerDefinition.h"

#include "engine/core/Format.h"

namespace Corvane::TaskTriggers {

std::string TaskTriggerDefinition::ToString() const
{
    return Engine::Format("Trigger: {0} - Task: {1} - OnlyOnce: {2}", name_, taskName_, onlyOnce_ ? "True" : "False");
}

} // namespace Corvane::TaskTriggers
