#pragma once
#include <memory>
#include <string>

namespace Corvane::Locks {

// One condition of a lock; its Name is the key of the checker that decides it.
class IUnlockDefinition
{
public:
    virtual ~IUnlockDefinition() = default;
    virtual std::string Name() const = 0;
    // The condition's values as text, for logs.
    virtual std::string ParamsStr() const = 0;
};

using UnlockDefinitionPtr = std::shared_ptr<const IUnlockDefinition>;

} // namespace Corvane::Locks
