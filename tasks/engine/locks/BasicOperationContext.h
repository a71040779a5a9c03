/*
 * Keeps the values and flags of an evaluation in memory behind the IOperationContext interface:
 * Put and AddFlag fill it, and checks read it back by key or by flag.
 */
#pragma once
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tasks/engine/locks/IOperationContext.h"

namespace Corvane::Locks {

// An operation context over a map of values and a set of flags.
class BasicOperationContext : public IOperationContext
{
public:
    static constexpr const char* CostKey = "cost";
    static constexpr const char* RewardKey = "reward";
    static constexpr const char* CapableKey = "capable";
    static constexpr const char* ItemKey = "item";
    static constexpr const char* TimeMachineKey = "timeMachine";

    BasicOperationContext() = default;
    BasicOperationContext(std::initializer_list<const OperationFlag*> flags);

    std::vector<std::string> Keys() const override;
    std::vector<const OperationFlag*> Flags() const override;
    bool ContainsKey(const std::string& key) const override { return values_.count(key) != 0; }
    const Value& Get(const std::string& key) const override;
    using IOperationContext::Get;
    void Put(const std::string& key, Value value) override { values_[key] = std::move(value); }
    // Flags match by address, not by content: a copy of a flag that was added is not found.
    bool HasFlag(const OperationFlag& flag) const override { return flags_.count(&flag) != 0; }
    void AddFlag(const OperationFlag& flag) override { flags_.insert(&flag); }

private:
    // Sorted by key, which gives Keys its order.
    std::map<std::string, Value> values_;
    // Not owned: a flag must outlive every use of the pointers that Flags hands out. Adding the
    // same flag twice keeps one entry.
    std::set<const OperationFlag*> flags_;
};

} // namespace Corvane::Locks
