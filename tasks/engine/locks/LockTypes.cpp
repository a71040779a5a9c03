/*
 * Enters the three condition element types and the lock element that holds them in the type
 * registry, each under its namespace-qualified name.
 */
#include "tasks/engine/locks/LockTypes.h"

#include "tasks/engine/locks/MultipleUnlockDto.h"

namespace Corvane::Locks {

void RegisterTypes(Engine::Reflect::Registry& registry)
{
    registry.Register<DeviceUnlockDto>("Corvane.Locks.DeviceUnlockDto");
    registry.Register<TaskTriggerIdUnlockDto>("Corvane.Locks.TaskTriggerIdUnlockDto");
    registry.Register<SessionFlagsUnlockDto>("Corvane.Locks.SessionFlagsUnlockDto");
    registry.Register<MultipleUnlockDto>("Corvane.Locks.MultipleUnlockDto");
}

} // namespace Corvane::Locks
