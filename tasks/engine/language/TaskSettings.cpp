/*
 * Keeps one process-wide registry of task definitions behind a shared map that is null until a map
 * is given, so lookup, listing and clearing each handle the null case themselves.
 */
#include "tasks/engine/language/TaskSettings.h"

#include "tasks/engine/runtime/TaskErrors.h"

namespace Corvane::Tasks::Settings {

TaskSettings& TaskSettings::Instance()
{
    static TaskSettings instance;
    return instance;
}

void TaskSettings::Merge(std::shared_ptr<TaskDefinitionMap> definitions)
{
    MergeInto(definitions_, std::move(definitions));
}

const TaskDefinitionPtr& TaskSettings::GetDefinition(const std::string& name) const
{
    const TaskDefinitionPtr* d = definitions_ ? definitions_->Find(name) : nullptr;
    if (!d) {
        throw ArgumentException("No TaskDefinition with the name [" + name + "]");
    }
    return *d;
}

std::vector<TaskDefinitionPtr> TaskSettings::Definitions() const
{
    std::vector<TaskDefinitionPtr> out;
    if (definitions_) {
        for (const auto& [name, d] : *definitions_) {
            out.push_back(d);
        }
    }
    return out;
}

void TaskSettings::Clear()
{
    // The map is emptied but not dropped, so a later Merge finds one already present and adds to
    // it instead of adopting its argument.
    if (definitions_) {
        definitions_->Clear();
    }
}

} // namespace Corvane::Tasks::Settings
