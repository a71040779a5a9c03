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
    if (!definitions) {
        return;
    }
    if (!definitions_) {
        definitions_ = std::move(definitions);
        return;
    }
    for (const auto& [name, definition] : *definitions) {
        if (!definitions_->TryAdd(name, definition)) {
            throw ArgumentException("An element with the key: [" + name + "] already exists in the dictionary");
        }
    }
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
    if (definitions_) {
        definitions_->Clear();
    }
}

} // namespace Corvane::Tasks::Settings
