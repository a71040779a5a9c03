/*
 * Decides whether a lock is open by sending its conditions, one after another, to the checker
 * registered under each condition's name. ValidateLock asks CheckLock, which goes through
 * CheckCondition, and turns a closed answer into an exception. The checkers sit in one map on the
 * shared instance, so a condition kind needs its checker registered before a lock that uses it is
 * checked.
 */
#include "tasks/engine/locks/LockService.h"

#include "tasks/engine/locks/LockSettings.h"
#include "tasks/engine/runtime/TaskErrors.h"

namespace Corvane::Locks {

LockService& LockService::Instance()
{
    static LockService instance;
    return instance;
}

void LockService::AddChecker(const std::string& name, std::shared_ptr<IUnlockChecker> checker)
{
    if (!checker) {
        return;
    }
    // emplace leaves an existing entry alone, so adding "device" twice keeps the first checker.
    checkers_.emplace(name, std::move(checker));
}

void LockService::AddCheckers(const CheckerMap& checkers)
{
    for (const auto& [name, checker] : checkers) {
        AddChecker(name, checker);
    }
}

LockPtr LockService::GetLock(std::int32_t lockId) const
{
    return LockSettings::Instance().GetLock(lockId);
}

bool LockService::CheckCondition(const IUnlockDefinition& condition, IOperationContext* context)
{
    const std::string name = condition.Name();
    auto it = checkers_.find(name);
    if (it == checkers_.end()) {
        throw Tasks::KeyNotFoundException("Unlock checker " + name + " does not exists");
    }
    // A checker may replace the map while it runs (a nested condition, a test); keep it alive.
    std::shared_ptr<IUnlockChecker> checker = it->second;
    return checker->CheckCondition(condition, context);
}

bool LockService::CheckLock(const Lock* lockObject, IOperationContext* context)
{
    if (!lockObject) {
        return true;
    }
    // The loop below would end in true for an empty list, so this case has to be decided before
    // it.
    if (lockObject->UnlockDefinitions.empty()) {
        return false;
    }
    for (const auto& condition : lockObject->UnlockDefinitions) {
        // A null condition closes the lock, and testing it first keeps it from being dereferenced.
        if (!condition || !CheckCondition(*condition, context)) {
            return false;
        }
    }
    return true;
}

void LockService::ValidateLock(const Lock* lockObject, const std::string& obj, const std::string& action,
                               IOperationContext* context)
{
    if (!CheckLock(lockObject, context)) {
        throw LockedException("Can not execute " + action + " on " + obj + " because is locked by " +
                              (lockObject ? lockObject->ToString() : std::string()));
    }
}

} // namespace Corvane::Locks
