/*
 * Registers the lock types before the trigger file types, because RegisterTaskTriggersConfigTypes
 * throws when its lock element type is not found.
 */
#include "tasks/engine/triggers/TaskTriggerTypes.h"

#include "tasks/engine/locks/LockTypes.h"
#include "tasks/engine/locks/MultipleUnlockDto.h"
#include "tasks/engine/triggers/TaskTriggersConfigDto.h"

namespace Corvane::TaskTriggers {

void RegisterTypes(Engine::Reflect::Registry& registry)
{
    Locks::RegisterTypes(registry);
    RegisterTaskTriggersConfigTypes<Locks::MultipleUnlockDto>(registry);
}

} // namespace Corvane::TaskTriggers
