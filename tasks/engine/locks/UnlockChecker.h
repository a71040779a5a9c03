/*
 * Lets a checker be written for one definition type while callers use the general interface. The
 * general CheckCondition casts the definition and passes it to the typed overload, which the
 * subclass supplies.
 */
#pragma once
#include <typeinfo>

#include "engine/core/Format.h"
#include "tasks/engine/locks/IUnlockChecker.h"
#include "tasks/engine/runtime/TaskValue.h"

namespace Corvane::Locks {

// Base of the checkers of definitions of type T.
template <typename T> class UnlockChecker : public IUnlockChecker
{
public:
    // A definition of another type throws InvalidCastException.
    bool CheckCondition(const IUnlockDefinition& definition, IOperationContext* context) override
    {
        // The cast also accepts classes derived from T.
        const T* typed = dynamic_cast<const T*>(&definition);
        if (!typed) {
            throw Tasks::InvalidCastException(Engine::Format("Unable to check condition {0} with the checker of {1}.",
                                                             definition.Name(), TypeName()));
        }
        // The argument is now a T, so overload resolution picks the typed version and this call
        // doesn't recurse.
        return CheckCondition(*typed, context);
    }
    virtual bool CheckCondition(const T& definition, IOperationContext* context) = 0;

private:
    static std::string TypeName()
    {
        // A T without ConditionName still compiles and is reported by its typeid name.
        if constexpr (requires { T::ConditionName; }) {
            return T::ConditionName;
        } else {
            return typeid(T).name();
        }
    }
};

} // namespace Corvane::Locks
