/*
 * Turns a lock element of the trigger file into a lock shared through the LockSettings registry. A
 * reference to an unknown id registers an empty lock, which a later definition fills in, so
 * references may come before definitions.
 */
#include "tasks/engine/triggers/TaskTriggersSettingsParser.h"

#include "tasks/engine/locks/LockSettings.h"

namespace Corvane::TaskTriggers {

Locks::LockPtr TaskTriggersMapping::MapLock(const Locks::MultipleUnlockDto* dto)
{
    if (!dto) {
        return nullptr;
    }
    Locks::LockSettings& registry = Locks::LockSettings::Instance();
    if (dto->IdRef >= 1) {
        if (registry.HasLock(dto->IdRef)) {
            return registry.GetLock(dto->IdRef);
        }
        auto referenced = std::make_shared<Locks::Lock>(dto->IdRef);
        registry.AddLock(referenced);
        return referenced;
    }
    // Only definitions enter locksIds: two definitions of id 7 throw, but a reference to 7
    // followed by its definition does not. PublicId may repeat, and gets a new lock each time.
    if (dto->Id != Locks::Lock::PublicId) {
        if (!locksIds.insert(dto->Id).second) {
            throw std::runtime_error("Duplicated Lock with id " + std::to_string(dto->Id));
        }
    }
    Locks::LockPtr lock;
    bool created = false;
    if (dto->Id != Locks::Lock::PublicId && registry.HasLock(dto->Id)) {
        lock = registry.GetLock(dto->Id);
    } else {
        lock = std::make_shared<Locks::Lock>(dto->Id);
        created = true;
    }
    for (const Locks::UnlockDtoPtr& condition : dto->UnlockDefinitionsDtos()) {
        if (condition) {
            lock->AddUnlockCondition(condition->GetUnlockDefinition());
        }
    }
    if (created) {
        registry.AddLock(lock);
    }
    return lock;
}

} // namespace Corvane::TaskTriggers
