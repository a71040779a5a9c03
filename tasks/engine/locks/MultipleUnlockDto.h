#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/reflect/Registry.h"
#include "tasks/engine/locks/DeviceUnlockDto.h"
#include "tasks/engine/locks/Lock.h"
#include "tasks/engine/locks/SessionFlagsUnlockDto.h"
#include "tasks/engine/locks/TaskTriggerIdUnlockDto.h"

namespace Corvane::Locks {

// <lock id=".." id-ref="..">: the lock element with the library's condition elements. A game extends it
// with its own condition lists (register the subclass with Base<MultipleUnlockDto>() and override
// UnlockDefinitionsDtos, appending its kinds after these).
class MultipleUnlockDto
{
public:
    // Registers the "device" and "sessionFlags" checkers unless some are registered already.
    MultipleUnlockDto();
    explicit MultipleUnlockDto(std::int32_t idRef);
    virtual ~MultipleUnlockDto() = default;

    // The condition elements in checking order: every "device", then every "taskTriggerId", then every
    // "sessionFlags", each kind in document order.
    virtual std::vector<UnlockDtoPtr> UnlockDefinitionsDtos() const;

    static void Bind(Engine::Reflect::ClassBuilder<MultipleUnlockDto>& b);

    std::int32_t Id = Lock::PublicId;
    std::int32_t IdRef = 0;
    std::vector<std::shared_ptr<DeviceUnlockDto>> DeviceUnlockConditions;
    std::vector<std::shared_ptr<TaskTriggerIdUnlockDto>> TaskTriggerIDUnlockConditions;
    std::vector<std::shared_ptr<SessionFlagsUnlockDto>> SessionFlagsUnlockConditions;
};

} // namespace Corvane::Locks
