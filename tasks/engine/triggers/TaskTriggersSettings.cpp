#include "tasks/engine/triggers/TaskTriggersSettings.h"

#include "engine/core/Format.h"
#include "tasks/engine/runtime/TaskErrors.h"

namespace Corvane::TaskTriggers {

TaskTriggersSettings& TaskTriggersSettings::Instance()
{
    static TaskTriggersSettings instance;
    return instance;
}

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
    if (!definitions) {
        return;
    }
    if (!definitions_) {
        definitions_ = std::move(definitions);
        return;
    }
    for (const auto& [name, definition] : *definitions) {
        if (!definitions_->TryAdd(name, definition)) {
            throw Tasks::ArgumentException(
                Engine::Format("An element with the key: [{0}] already exists in the dictionary", name));
        }
    }
}

} // namespace Corvane::TaskTriggers
