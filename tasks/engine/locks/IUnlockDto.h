#pragma once
#include <memory>

#include "tasks/engine/locks/IUnlockDefinition.h"

namespace Corvane::Locks {

// The XML form of one condition element.
class IUnlockDto
{
public:
    virtual ~IUnlockDto() = default;
    // A new definition from the element's values.
    virtual UnlockDefinitionPtr GetUnlockDefinition() const = 0;
};

using UnlockDtoPtr = std::shared_ptr<const IUnlockDto>;

} // namespace Corvane::Locks
