/*
 * Describes the condition's parameters as text, with the bool spelled out as True or False.
 */
#include "tasks/engine/locks/SessionFlagsUnlockDefinition.h"

#include "engine/core/Format.h"

namespace Corvane::Locks {

std::string SessionFlagsUnlockDefinition::ParamsStr() const
{
    return Engine::Format("Key {0} - Value{1}", Key, Value ? "True" : "False");
}

} // namespace Corvane::Locks
