#pragma once
#include <cstdint>
#include <map>

#include "tasks/engine/locks/Lock.h"

namespace Corvane::Locks {

// The locks that carry an id, shared by reference between triggers.
class LockSettings
{
public:
    static LockSettings& Instance();

    // Registers the lock under its id (replacing one of the same id); an anonymous lock is skipped.
    void AddLock(LockPtr lockObject);
    bool HasLock(std::int32_t id) const { return locks.count(id) != 0; }
    // An unknown id throws KeyNotFoundException.
    LockPtr GetLock(std::int32_t id) const;
    // Forgets every lock (a new process, in tests).
    void Clear() { locks.clear(); }

    std::map<std::int32_t, LockPtr> locks;
};

} // namespace Corvane::Locks
