#pragma once
#include "tasks/engine/locks/TaskTriggerIdUnlockDefinition.h"
#include "tasks/engine/locks/UnlockChecker.h"

namespace Corvane::Locks {

// Compares the run count "taskTrigger-" + name kept in the device's preferences.
class TaskTriggerIdUnlockChecker : public UnlockChecker<TaskTriggerIdUnlockDefinition>
{
public:
    static constexpr const char* KeyPrefix = "taskTrigger-";

    using UnlockChecker<TaskTriggerIdUnlockDefinition>::CheckCondition;
    bool CheckCondition(const TaskTriggerIdUnlockDefinition& definition, IOperationContext* context) override;
};

} // namespace Corvane::Locks
