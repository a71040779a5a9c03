#pragma once
#include <map>
#include <memory>
#include <string>

#include "tasks/engine/locks/ILockService.h"
#include "tasks/engine/locks/IUnlockChecker.h"

namespace Corvane::Locks {

using CheckerMap = std::map<std::string, std::shared_ptr<IUnlockChecker>>;

// Checks locks with the checkers registered by condition name.
class LockService : public ILockService
{
public:
    static LockService& Instance();

    const CheckerMap& Checkers() const { return checkers_; }
    void SetCheckers(CheckerMap checkers) { checkers_ = std::move(checkers); }

    // The first checker registered under a name stays; later ones are dropped.
    void AddChecker(const std::string& name, std::shared_ptr<IUnlockChecker> checker);
    void AddCheckers(const CheckerMap& checkers);
    // LockSettings' lock of that id; an unknown id throws KeyNotFoundException.
    LockPtr GetLock(std::int32_t lockId) const;

    // A missing checker throws KeyNotFoundException "Unlock checker {name} does not exists".
    bool CheckCondition(const IUnlockDefinition& condition, IOperationContext* context) override;
    // No lock: open. No condition: closed. Otherwise every condition, stopping at the first that fails.
    bool CheckLock(const Lock* lockObject) override { return CheckLock(lockObject, nullptr); }
    bool CheckLock(const Lock* lockObject, IOperationContext* context) override;
    // Throws LockedException when the lock is closed.
    void ValidateLock(const Lock* lockObject, const std::string& obj, const std::string& action) override
    {
        ValidateLock(lockObject, obj, action, nullptr);
    }
    void ValidateLock(const Lock* lockObject, const std::string& obj, const std::string& action,
                      IOperationContext* context) override;

private:
    CheckerMap checkers_;
};

} // namespace Corvane::Locks
