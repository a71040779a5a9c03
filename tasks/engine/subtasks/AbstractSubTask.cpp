/*
 * Backs the typed argument access of leaf subtasks with lookup, text conversion and error
 * messages. A typed read goes through RequireValue, then tries the stored value as it is, and only
 * on a different kind sends its text through MapText. A failure there ends in ThrowMismatch.
 * Writes look the name up the same way and never add a parameter.
 */
#include "tasks/engine/subtasks/AbstractSubTask.h"

#include "engine/reflect/Registry.h"
#include "tasks/engine/runtime/TaskContainer.h"
#include "tasks/engine/subtasks/mappers/MapperFactory.h"
#include "tasks/engine/subtasks/mappers/TypeResolverMapper.h"

namespace Corvane::Tasks {

Value detail::MapText(const std::string& typeName, const std::string& text)
{
    using Settings::Mappers::MapperFactory;
    using Settings::Mappers::Resolver::TypeResolverMapper;
    // The type name selects the conversion, so it has to be the full name that ValueKinds gives.
    return MapperFactory::Get<TypeResolverMapper>().Map(typeName, text);
}

void AbstractSubTask::Bind(Engine::Reflect::ClassBuilder<AbstractSubTask>& b)
{
    b.Implements<ISubTask>();
}

std::string AbstractSubTask::ClassName() const
{
    // typeid on the object gives its most derived class, so subclasses get their own name without
    // overriding this.
    return ValueKinds::NameOf(typeid(*this));
}

std::string AbstractSubTask::ToString() const
{
    return "[AbstractSubTask--> Name: " + ClassName();
}

std::string AbstractSubTask::OwnerText() const
{
    // Error messages are also built for subtasks that have no owner yet; the text is then empty.
    return owner_ ? owner_->ToString() : std::string();
}

const Value& AbstractSubTask::RequireValue(const std::string& name, const char* taskWord) const
{
    const auto* p = parameters_.Find(name);
    if (!p) {
        throw NullReferenceException("There is no parameter with the key [" + name + "] asked by subtask [" +
                                     ToString() + "] for task: [" + OwnerText() + "]");
    }
    const Value& v = (*p)->Value();
    // A parameter that exists but holds nothing is an error of its own, with its own message;
    // taskWord changes only this one.
    if (v.IsAbsent()) {
        throw NullReferenceException("No value for parameter with key [" + name + "] asked by subtask [" + ToString() +
                                     "] " + taskWord + ": [" + OwnerText() + "]");
    }
    return v;
}

const Value& AbstractSubTask::GetParameterValue(const std::string& name) const
{
    return RequireValue(name, "for task");
}

void AbstractSubTask::ThrowMismatch(const std::string& typeName, const Value& v, const std::string& name,
                                    const std::string& error) const
{
    // Names both the kind asked for and the kind actually held, and carries the converter's own
    // message at the end.
    throw TypeLoadException("The T Type [" + typeName + "] provided by the client mismatch with the object Type [" +
                            v.TypeName() + "] for the parameter with name: [" + name + "] asked by subtask [" +
                            ToString() + "]  - Error-> " + error);
}

void AbstractSubTask::SetParameterValue(const std::string& name, Value value)
{
    auto* p = parameters_.Find(name);
    if (!p) {
        throw KeyNotFoundException("There is no parameter with the name: [" + name +
                                   "] into parameter list of subtask: [" + ToString() + "] for task: [" + OwnerText() +
                                   "]");
    }
    (*p)->SetValue(std::move(value));
}

bool AbstractSubTask::TrySetParameterValue(const std::string& name, Value value)
{
    auto* p = parameters_.Find(name);
    if (!p) {
        // Only a missing name is reported as false; an exception from SetValue still reaches the
        // caller.
        return false;
    }
    (*p)->SetValue(std::move(value));
    return true;
}

} // namespace Corvane::Tasks
