#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tasks/engine/runtime/OrderedMap.h"
#include "tasks/engine/runtime/TaskDefinitions.h"

namespace Corvane::Tasks::Settings {

using TaskDefinitionPtr = std::shared_ptr<Model::Definitions::TaskDefinition>;
using TaskDefinitionMap = OrderedMap<TaskDefinitionPtr>;

// The definitions the engine can run, by task name, for the whole process.
class TaskSettings
{
public:
    TaskSettings() = default;
    explicit TaskSettings(std::shared_ptr<TaskDefinitionMap> definitions) : definitions_(std::move(definitions)) {}

    static TaskSettings& Instance();

    // Adopts the first map given; later ones are added entry by entry (a known name is an ArgumentException).
    void Merge(std::shared_ptr<TaskDefinitionMap> definitions);
    // ArgumentException "No TaskDefinition with the name [{0}]" for an unknown name.
    const TaskDefinitionPtr& GetDefinition(const std::string& name) const;
    std::vector<TaskDefinitionPtr> Definitions() const;
    int DefinitionsCount() const { return definitions_ ? static_cast<int>(definitions_->size()) : 0; }
    void Clear();

private:
    std::shared_ptr<TaskDefinitionMap> definitions_;
};

} // namespace Corvane::Tasks::Settings
