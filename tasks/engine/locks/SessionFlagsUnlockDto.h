/*
 * Holds the attributes of one session flag element until GetUnlockDefinition makes a new condition
 * from them on each call.
 */
#pragma once
#include <string>

#include "engine/reflect/Registry.h"
#include "tasks/engine/locks/IUnlockDto.h"

namespace Corvane::Locks {

// <sessionFlags key="flag" value="true|false"/>
class SessionFlagsUnlockDto : public IUnlockDto
{
public:
    UnlockDefinitionPtr GetUnlockDefinition() const override;
    static void Bind(Engine::Reflect::ClassBuilder<SessionFlagsUnlockDto>& b);

    std::string Key;
    bool Value = false;
};

} // namespace Corvane::Locks
