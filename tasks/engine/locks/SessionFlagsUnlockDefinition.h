/*
 * Carries the flag name and the expected value of one condition as plain data; the comparison
 * itself is left to a checker.
 */
#pragma once
#include <string>

#include "tasks/engine/locks/IUnlockDefinition.h"

namespace Corvane::Locks {

// Holds while the session flag Key equals Value.
class SessionFlagsUnlockDefinition : public IUnlockDefinition
{
public:
    // LockService looks up the checker by this text, so the checker must be registered under the
    // same name.
    static constexpr const char* ConditionName = "sessionFlags";

    SessionFlagsUnlockDefinition() = default;
    SessionFlagsUnlockDefinition(std::string key, bool value) : Key(std::move(key)), Value(value) {}

    std::string Name() const override { return ConditionName; }
    std::string ParamsStr() const override;

    std::string Key;
    bool Value = false;
};

} // namespace Corvane::Locks
