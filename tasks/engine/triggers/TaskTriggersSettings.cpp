/*
 * Holds the process's one trigger map and answers lookups from it, by name or as a list. The map
 * may be null, in which case the lookups return an empty result.
 */
#include "tasks/engine/triggers/TaskTriggersSettings.h"

namespace Corvane::TaskTriggers {

TaskTriggersSettings& TaskTriggersSettings::Instance()
{
    static TaskTriggersSettings instance;
    return instance;
}

// The list is a snapshot: replacing the map later does not alter it, but the definitions in it are
// shared with the map.
std::vector<TaskTriggerDefinitionPtr> TaskTriggersSettings::GetTaskTriggersDefinitions() const
{
    std::vector<TaskTriggerDefinitionPtr> out;
    if (definitions_) {
        out.reserve(definitions_->size());
        for (const auto& [name, definition] : *definitions_) {
            out.push_back(definition);
        }
    }
    return out;
}

TaskTriggerDefinitionPtr TaskTriggersSettings::GetTaskTriggerDefinition(const std::string& name) const
{
    if (!definitions_) {
        return nullptr;
    }
    const TaskTriggerDefinitionPtr* found = definitions_->Find(name);
    return found ? *found : nullptr;
}

void TaskTriggersSettings::Merge(std::shared_ptr<TaskTriggerDefinitionMap> definitions)
{
    Tasks::MergeInto(definitions_, std::move(definitions));
}

} // namespace Corvane::TaskTriggers
