#pragma once
#include "tasks/engine/locks/SessionFlagsUnlockDefinition.h"
#include "tasks/engine/locks/UnlockChecker.h"

namespace Corvane::Locks {

// Holds when the session flag (false when never set) equals the definition's value.
class SessionFlagsUnlockChecker : public UnlockChecker<SessionFlagsUnlockDefinition>
{
public:
    using UnlockChecker<SessionFlagsUnlockDefinition>::CheckCondition;
    bool CheckCondition(const SessionFlagsUnlockDefinition& definition, IOperationContext* context) override;
};

} // namespace Corvane::Locks
