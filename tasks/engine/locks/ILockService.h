/*
 * Declares the service through which callers test conditions and locks: CheckCondition and
 * CheckLock answer with a bool, while ValidateLock returns nothing and reports a closed lock by
 * throwing LockedException.
 */
#pragma once
#include <stdexcept>
#include <string>

#include "tasks/engine/locks/IOperationContext.h"
#include "tasks/engine/locks/IUnlockDefinition.h"
#include "tasks/engine/locks/Lock.h"

namespace Corvane::Locks {

// Raised by ValidateLock on a closed lock.
class LockedException : public std::runtime_error
{
public:
    explicit LockedException(const std::string& message) : std::runtime_error(message) {}
};

class ILockService
{
public:
    virtual ~ILockService() = default;
    // The condition is a reference and must exist; the context is a pointer and may be null for a
    // checker.
    virtual bool CheckCondition(const IUnlockDefinition& condition, IOperationContext* context) = 0;
    virtual bool CheckLock(const Lock* lockObject) = 0;
    virtual bool CheckLock(const Lock* lockObject, IOperationContext* context) = 0;
    virtual void ValidateLock(const Lock* lockObject, const std::string& obj, const std::string& action) = 0;
    virtual void ValidateLock(const Lock* lockObject, const std::string& obj, const std::string& action,
                              IOperationContext* context) = 0;
};

} // namespace Corvane::Locks
