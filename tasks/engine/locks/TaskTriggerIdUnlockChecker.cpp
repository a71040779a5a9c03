/*
 * Compares a trigger's stored count with the expected number, reading a missing entry as 0, so an
 * expected 0 holds for it.
 */
#include "tasks/engine/locks/TaskTriggerIdUnlockChecker.h"

#include "engine/prefs/PlayerPrefs.h"

namespace Corvane::Locks {

bool TaskTriggerIdUnlockChecker::CheckCondition(const TaskTriggerIdUnlockDefinition& definition, IOperationContext*)
{
    if (!definition.IsEquals) {
        return true;
    }
    return Engine::PlayerPrefs::GetInt(KeyPrefix + definition.TaskTriggerId, 0) == *definition.IsEquals;
}

} // namespace Corvane::Locks
