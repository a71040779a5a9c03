#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tasks/engine/locks/IUnlockDefinition.h"

namespace Corvane::Locks {

// A list of conditions that must all hold; without any condition it never opens.
class Lock
{
public:
    // The id of an anonymous lock, never registered.
    static constexpr std::int32_t PublicId = -1;

    Lock() = default;
    explicit Lock(std::int32_t id) : Id(id) {}

    void AddUnlockCondition(UnlockDefinitionPtr condition) { UnlockDefinitions.push_back(std::move(condition)); }

    // The first condition of type T, or null.
    template <typename T> std::shared_ptr<const T> GetUnlockCondition() const
    {
        for (const auto& d : UnlockDefinitions) {
            if (auto typed = std::dynamic_pointer_cast<const T>(d)) {
                return typed;
            }
        }
        return nullptr;
    }
    // The conditions of type T, in order.
    template <typename T> std::vector<std::shared_ptr<const T>> GetUnlockConditions() const
    {
        std::vector<std::shared_ptr<const T>> out;
        for (const auto& d : UnlockDefinitions) {
            if (auto typed = std::dynamic_pointer_cast<const T>(d)) {
                out.push_back(std::move(typed));
            }
        }
        return out;
    }

    std::string ToString() const;

    std::int32_t Id = PublicId;
    std::vector<UnlockDefinitionPtr> UnlockDefinitions;
};

using LockPtr = std::shared_ptr<Lock>;

} // namespace Corvane::Locks
