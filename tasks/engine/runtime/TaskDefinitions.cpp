/*
 * Stores what a task declares and answers lookups by parameter name. Declarations go into an
 * ordered map keyed by their own names, and the lookups here throw when a name is missing. The
 * destructor asks for the memory of the parts ahead of freeing them.
 */
#include "tasks/engine/runtime/TaskDefinitions.h"

#include <cstdint>
#include <stdexcept>

namespace Corvane::Tasks::Model::Definitions {

void TaskParameterListDefinition::AddParameter(std::shared_ptr<TaskParameterDefinition> definition)
{
    // The name stays with the definition, which the map holds from here on.
    const std::string& name = definition->Name();
    parameters_.Set(name, std::move(definition));
}

void TaskParameterListDefinition::AddParameter(const std::string& name, Value value)
{
    // The name is copied into a temporary because the moving constructor takes both arguments as
    // rvalues.
    AddParameter(std::make_shared<TaskParameterDefinition>(std::string(name), std::move(value)));
}

TypeHandle TaskParameterListDefinition::GetParameterType(const std::string& name) const
{
    const auto* t = typeMap_.Find(name);
    if (!t) {
        throw std::out_of_range("The given key '" + name + "' was not present in the dictionary.");
    }
    return *t;
}

// The reference points into the stored definition, so it lasts only as long as that definition.
// Unlike this form, the template one returns T{} for a missing name.
const Value& TaskParameterListDefinition::GetParameterValue(const std::string& name) const
{
    const auto* d = parameters_.Find(name);
    if (!d) {
        throw std::out_of_range("The given key '" + name + "' was not present in the dictionary.");
    }
    return (*d)->GetValue();
}

std::vector<std::shared_ptr<TaskParameterDefinition>> TaskParameterListDefinition::GetValues() const
{
    std::vector<std::shared_ptr<TaskParameterDefinition>> out;
    out.reserve(parameters_.size());
    for (const auto& [name, d] : parameters_) {
        out.push_back(d);
    }
    return out;
}

// A null parameter list becomes an empty one, which lets TaskParameterListDefinition() dereference
// it unchecked. The subtask and resource definitions may stay null.
TaskDefinition::TaskDefinition(std::string name, TaskScope scope, std::int32_t cacheInstances,
                               std::shared_ptr<Definitions::TaskParameterListDefinition> taskListParameterDefinition,
                               std::shared_ptr<Definitions::AbstractSubTaskDefinition> subTaskDefinition,
                               std::shared_ptr<Definitions::TaskResourceDefinition> taskResourceDefinition)
    : name_(std::move(name)), scope_(scope), cacheInstances_(cacheInstances),
      parameters_(taskListParameterDefinition ? std::move(taskListParameterDefinition)
                                              : std::make_shared<Definitions::TaskParameterListDefinition>()),
      subTask_(std::move(subTaskDefinition)), resource_(std::move(taskResourceDefinition))
{}

TaskDefinition::~TaskDefinition()
{
    // A reader makes a task's parts one after another, its parameter list first and the task itself last: when
    // they lie so, the whole span is asked for at once, and freeing the parts finds them near.
    const auto first = reinterpret_cast<std::uintptr_t>(parameters_.get());
    const auto last = reinterpret_cast<std::uintptr_t>(this);
    if (first != 0 && first < last && last - first <= kNearParts) {
        // Starts one line early to cover the count that lies before the first part. With a span of
        // 2048 bytes this makes 33 requests of 64 bytes each; the 16 KB limit keeps it to 257. A
        // prefetch is only a hint, so touching memory between the parts is harmless.
        for (std::uintptr_t p = first - kLine; p < last; p += kLine)
            __builtin_prefetch(reinterpret_cast<const void*>(p), 1, 2);
    } else {
        detail::Prefetch(parameters_);
    }
    detail::Prefetch(subTask_);
}

} // namespace Corvane::Tasks::Model::Definitions
