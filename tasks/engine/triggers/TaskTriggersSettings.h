#pragma once
#include <memory>
#include <string>
#include <vector>

#include "tasks/engine/runtime/OrderedMap.h"
#include "tasks/engine/triggers/TaskTriggerDefinition.h"

namespace Corvane::TaskTriggers {

// Trigger name to definition, in file order.
using TaskTriggerDefinitionMap = Tasks::OrderedMap<TaskTriggerDefinitionPtr>;

// The triggers of the process.
class TaskTriggersSettings
{
public:
    static TaskTriggersSettings& Instance();

    // May be null after SetDefinitions(nullptr).
    const std::shared_ptr<TaskTriggerDefinitionMap>& Definitions() const { return definitions_; }
    std::vector<TaskTriggerDefinitionPtr> GetTaskTriggersDefinitions() const;
    // Null for an unknown name.
    TaskTriggerDefinitionPtr GetTaskTriggerDefinition(const std::string& name) const;
    void SetDefinitions(std::shared_ptr<TaskTriggerDefinitionMap> definitions)
    {
        definitions_ = std::move(definitions);
    }
    // Adopts the map when there is none; otherwise adds its entries in order, and a name already present throws
    // ArgumentException (the entries added before it stay).
    void Merge(std::shared_ptr<TaskTriggerDefinitionMap> definitions);

private:
    std::shared_ptr<TaskTriggerDefinitionMap> definitions_ = std::make_shared<TaskTriggerDefinitionMap>();
};

} // namespace Corvane::TaskTriggers
