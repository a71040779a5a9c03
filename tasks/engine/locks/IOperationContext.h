#pragma once
// Values and flags handed to the checks of one evaluation.
#include <string>
#include <vector>

#include "tasks/engine/locks/OperationFlag.h"
#include "tasks/engine/runtime/TaskValue.h"

namespace Corvane::Locks {

using Tasks::Value;

class IOperationContext
{
public:
    virtual ~IOperationContext() = default;
    virtual std::vector<std::string> Keys() const = 0;
    virtual std::vector<const OperationFlag*> Flags() const = 0;
    virtual bool ContainsKey(const std::string& key) const = 0;
    // A missing key throws KeyNotFoundException.
    virtual const Value& Get(const std::string& key) const = 0;
    // Adds or replaces.
    virtual void Put(const std::string& key, Value value) = 0;
    virtual bool HasFlag(const OperationFlag& flag) const = 0;
    virtual void AddFlag(const OperationFlag& flag) = 0;

    // The value as a T; a value of another kind throws InvalidCastException.
    template <typename T> T Get(const std::string& key) const { return Tasks::ValueAs<T>(Get(key)); }
};

} // namespace Corvane::Locks
