#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "tasks/engine/locks/IUnlockDefinition.h"

namespace Corvane::Locks {

// How many times a task trigger has run; without IsEquals it always holds.
class TaskTriggerIdUnlockDefinition : public IUnlockDefinition
{
public:
    static constexpr const char* ConditionName = "taskTriggerId";

    TaskTriggerIdUnlockDefinition() = default;
    TaskTriggerIdUnlockDefinition(std::string taskTriggerId, std::optional<std::int32_t> isEquals)
        : TaskTriggerId(std::move(taskTriggerId)), IsEquals(isEquals)
    {}

    std::string Name() const override { return ConditionName; }
    std::string ParamsStr() const override;

    std::string TaskTriggerId;
    std::optional<std::int32_t> IsEquals;
};

} // namespace Corvane::Locks
