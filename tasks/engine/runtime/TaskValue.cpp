/*
 * Answers both type-name queries with the shared ValueKinds rules, so either route gives the same
 * name.
 */
#include "tasks/engine/runtime/TaskValue.h"

#include "tasks/engine/runtime/ValueKinds.h"

namespace Corvane::Tasks {

std::string Value::TypeName() const
{
    return ValueKinds::NameOf(*this);
}

std::string detail::KindName(const Engine::Reflect::Value& v)
{
    return ValueKinds::NameOf(v);
}

} // namespace Corvane::Tasks
