/*
 * Looks up task classes by name, sorts them into subtasks, groups and debug-only kinds, and makes
 * instances. The sorting goes through DerivesFrom, which asks the registry rather than the C++
 * type system, so RegisterTypes has to run before these methods give useful answers. Both creation
 * methods check the class first, then construct it and convert the result to a shared pointer.
 */
#include "tasks/engine/subtasks/SubTaskTypes.h"

#include <stdexcept>

#include "tasks/engine/subtasks/AbstractSubTaskGroup.h"
#include "tasks/engine/subtasks/CheckStateAbstractSubTask.h"

namespace Corvane::Tasks {

namespace {

using Engine::Reflect::Registry;
using Engine::Reflect::TypeInfo;

const TypeInfo* Registered(const std::type_info& type)
{
    return Registry::Instance().Find(std::type_index(type));
}

// A null type or an unregistered base answers false, so callers may pass the result of a failed
// lookup.
bool DerivesFrom(TypeHandle type, const std::type_info& base)
{
    const TypeInfo* b = Registered(base);
    return type && b && type->IsClass() && type->IsA(*b);
}

// Reads the type's name, so the caller must have ruled out null.
[[noreturn]] void CannotCast(TypeHandle type, const char* target)
{
    throw std::invalid_argument("Unable to cast object of type '" + type->FullName() + "' to type '" + target + "'.");
}

} // namespace

TypeHandle SubTaskTypes::FindType(std::string_view fullName)
{
    const TypeInfo* type = Registry::Instance().Find(fullName);
    return IsSubTask(type) ? type : nullptr;
}

bool SubTaskTypes::IsSubTask(TypeHandle type)
{
    return DerivesFrom(type, typeid(ISubTask));
}

bool SubTaskTypes::IsGroup(TypeHandle type)
{
    return DerivesFrom(type, typeid(AbstractSubTaskGroup));
}

bool SubTaskTypes::IsDebugOnly(TypeHandle type)
{
    return DerivesFrom(type, typeid(AutoAbtractSubTask)) || DerivesFrom(type, typeid(CheckStateAbstractSubTask));
}

std::shared_ptr<ISubTask> SubTaskTypes::Create(TypeHandle type, Parameter::SubTaskParameters parameters)
{
    if (!type) {
        throw std::invalid_argument("A subtask has no class.");
    }
    if (!IsSubTask(type)) {
        CannotCast(type, SubTaskInterfaceName);
    }
    Value made;
    // The constructor that takes parameters wins even when the map is empty. Plain creation is
    // used just for an empty map, so arguments given to a class that can't accept them raise an
    // error instead of being dropped.
    if (type->CanCreateWithParams()) {
        made = type->CreateWithParams(Parameter::ToValueMap(parameters));
    } else if (parameters.empty() && type->CanCreate()) {
        made = type->Create();
    } else {
        throw std::invalid_argument("Cannot create an instance of " + type->FullName() + " with a parameter map.");
    }
    auto subTask = ValueAs<std::shared_ptr<ISubTask>>(made);
    if (!subTask) {
        throw std::invalid_argument("Cannot create an instance of " + type->FullName() + ".");
    }
    return subTask;
}

std::shared_ptr<AbstractSubTaskGroup> SubTaskTypes::CreateGroup(TypeHandle type)
{
    if (!type) {
        throw std::invalid_argument("A subtask group has no class.");
    }
    if (!IsGroup(type)) {
        CannotCast(type, GroupName);
    }
    // Deriving from the group base doesn't make a class creatable, so that is checked separately.
    if (!type->CanCreate()) {
        throw std::invalid_argument("Cannot create an instance of " + type->FullName() + ".");
    }
    auto group = ValueAs<std::shared_ptr<AbstractSubTaskGroup>>(type->Create());
    if (!group) {
        throw std::invalid_argument("Cannot create an instance of " + type->FullName() + ".");
    }
    return group;
}

} // namespace Corvane::Tasks
