/*
 * Describes the condition's parameters as text; without an expected count, nothing follows the
 * word IsEquals.
 */
#include "tasks/engine/locks/TaskTriggerIdUnlockDefinition.h"

#include "engine/core/Format.h"

namespace Corvane::Locks {

std::string TaskTriggerIdUnlockDefinition::ParamsStr() const
{
    return Engine::Format("TaskTriggerId {0} - IsEquals {1}", TaskTriggerId,
                          IsEquals ? std::to_string(*IsEquals) : std::string());
}

} // namespace Corvane::Locks
