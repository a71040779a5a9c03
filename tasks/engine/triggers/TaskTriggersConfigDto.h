/*
 * Describes the root element of the task-triggers file and registers it, together with its item
 * type, for one chosen lock element type. The lock type is looked up first, since its registered
 * name becomes part of both new names.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/Registry.h"
#include "foundation/xml/XmlMappingAttributes.h"
#include "tasks/engine/triggers/TaskTriggerDefinitionDto.h"

namespace Corvane::TaskTriggers {

// <config><taskTriggers><taskTrigger .../>...</taskTriggers></config>
template <typename TLock> class TaskTriggersConfigDto
{
public:
    static void Bind(Engine::Reflect::ClassBuilder<TaskTriggersConfigDto>& b)
    {
        using Xml::Attributes::XmlArrayAttribute;
        using Xml::Attributes::XmlArrayItemAttribute;
        b.Annotate(Xml::Attributes::XmlRootAttribute{"config"});
        b.Field("TaskTriggers", &TaskTriggersConfigDto::TaskTriggers)
            .Annotate(XmlArrayAttribute{"taskTriggers"})
            .Annotate(XmlArrayItemAttribute{"taskTrigger"});
    }

    std::vector<std::shared_ptr<TaskTriggerDefinitionDto<TLock>>> TaskTriggers;
};

// Registers the file's types for the lock element type TLock, which must be registered already; safe to call
// again.
template <typename TLock> void RegisterTaskTriggersConfigTypes(Engine::Reflect::Registry& registry)
{
    const Engine::Reflect::TypeInfo* lockType = registry.Find(typeid(TLock));
    // Thrown before either type is registered, so a missing lock type does not leave only one of
    // the two behind.
    if (!lockType) {
        throw std::logic_error("The lock element type of the task-triggers file is not registered");
    }
    // Keeps the names of different instantiations apart: a lock type registered as A.B gives
    // "Corvane.TaskTriggers.TaskTriggersConfigDto<A.B>".
    const std::string suffix = "<" + lockType->FullName() + ">";
    registry.Register<TaskTriggerDefinitionDto<TLock>>("Corvane.TaskTriggers.TaskTriggerDefinitionDto" + suffix);
    registry.Register<TaskTriggersConfigDto<TLock>>("Corvane.TaskTriggers.TaskTriggersConfigDto" + suffix);
}

} // namespace Corvane::TaskTriggers
