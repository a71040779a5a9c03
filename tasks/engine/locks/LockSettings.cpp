/*
 * Keeps the locks in one shared map by id, so that everyone who asks for an id gets the same Lock
 * object.
 */
#include "tasks/engine/locks/LockSettings.h"

#include <string>

#include "tasks/engine/runtime/TaskErrors.h"

namespace Corvane::Locks {

LockSettings& LockSettings::Instance()
{
    static LockSettings instance;
    return instance;
}

void LockSettings::AddLock(LockPtr lockObject)
{
    if (!lockObject || lockObject->Id == Lock::PublicId) {
        return;
    }
    // The id is still readable here, since std::move is just a cast and the pointer is emptied
    // later, by the assignment.
    locks[lockObject->Id] = std::move(lockObject);
}

LockPtr LockSettings::GetLock(std::int32_t id) const
{
    auto it = locks.find(id);
    if (it == locks.end()) {
        throw Tasks::KeyNotFoundException("The given key '" + std::to_string(id) +
                                          "' was not present in the dictionary.");
    }
    return it->second;
}

} // namespace Corvane::Locks
