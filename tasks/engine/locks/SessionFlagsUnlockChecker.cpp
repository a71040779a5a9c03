/*
 * Compares the current session flag with the expected value, so a definition expecting false also
 * holds for an unset flag.
 */
#include "tasks/engine/locks/SessionFlagsUnlockChecker.h"

#include "foundation/core/SessionFlags.h"

namespace Corvane::Locks {

bool SessionFlagsUnlockChecker::CheckCondition(const SessionFlagsUnlockDefinition& definition, IOperationContext*)
{
    return Utils::SessionFlags::GetFlag(definition.Key) == definition.Value;
}

} // namespace Corvane::Locks
