/*
 * Implements the parts of the context that walk or search its containers: flags are kept and
 * listed as addresses, values are found by key, and a failed lookup throws instead of yielding a
 * default.
 */
#include "tasks/engine/locks/BasicOperationContext.h"

#include "tasks/engine/runtime/TaskErrors.h"

namespace Corvane::Locks {

BasicOperationContext::BasicOperationContext(std::initializer_list<const OperationFlag*> flags)
{
    for (const OperationFlag* flag : flags) {
        // Null entries are dropped here, so Flags never lists a null pointer.
        if (flag) {
            flags_.insert(flag);
        }
    }
}

std::vector<std::string> BasicOperationContext::Keys() const
{
    std::vector<std::string> out;
    for (const auto& [key, value] : values_) {
        out.push_back(key);
    }
    return out;
}

std::vector<const OperationFlag*> BasicOperationContext::Flags() const
{
    // The set orders by address, so the sequence can differ between runs.
    return {flags_.begin(), flags_.end()};
}

const Value& BasicOperationContext::Get(const std::string& key) const
{
    auto it = values_.find(key);
    if (it == values_.end()) {
        throw Tasks::KeyNotFoundException("The given key '" + key + "' was not present in the dictionary.");
    }
    return it->second;
}

} // namespace Corvane::Locks
