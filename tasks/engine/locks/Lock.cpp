/*
 * Formats a lock as its Id and the number of its unlock conditions, without listing them.
 */
#include "tasks/engine/locks/Lock.h"

#include "engine/core/Format.h"

namespace Corvane::Locks {

std::string Lock::ToString() const
{
    return Engine::Format("[Lock: Id={0}, UnlockConditionsLength={1}]", Id,
                          static_cast<std::int32_t>(UnlockDefinitions.size()));
}

} // namespace Corvane::Locks
