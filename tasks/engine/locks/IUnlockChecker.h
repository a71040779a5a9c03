#pragma once
#include "tasks/engine/locks/IOperationContext.h"
#include "tasks/engine/locks/IUnlockDefinition.h"

namespace Corvane::Locks {

// Decides whether one kind of condition holds now; the context may be null.
class IUnlockChecker
{
public:
    virtual ~IUnlockChecker() = default;
    virtual bool CheckCondition(const IUnlockDefinition& definition, IOperationContext* context) = 0;
};

} // namespace Corvane::Locks
