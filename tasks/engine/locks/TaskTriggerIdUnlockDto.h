/*
 * Holds the attributes of one trigger count element; the count is optional, so that "not given"
 * stays distinct from an expected 0.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/reflect/Registry.h"
#include "tasks/engine/locks/IUnlockDto.h"

namespace Corvane::Locks {

// <taskTriggerId id="trigger name" equals="runs"/>
class TaskTriggerIdUnlockDto : public IUnlockDto
{
public:
    UnlockDefinitionPtr GetUnlockDefinition() const override;
    static void Bind(Engine::Reflect::ClassBuilder<TaskTriggerIdUnlockDto>& b);

    std::string Id;
    std::optional<std::int32_t> IsEquals;
};

} // namespace Corvane::Locks
