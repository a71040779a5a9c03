#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/reflect/Registry.h"
#include "foundation/xml/XmlMappingAttributes.h"

namespace Corvane::TaskTriggers {

// <taskTrigger name=".." taskName=".." priority=".." ignorable=".." onlyOnce="..">, with at most one <lock>
// element read as a TLock (the lock element type: MultipleUnlockDto or a type derived from it).
template <typename TLock> class TaskTriggerDefinitionDto
{
public:
    static void Bind(Engine::Reflect::ClassBuilder<TaskTriggerDefinitionDto>& b)
    {
        using Xml::Attributes::XmlAttributeAttribute;
        using Xml::Attributes::XmlElementAttribute;
        b.Field("Name", &TaskTriggerDefinitionDto::Name).Annotate(XmlAttributeAttribute{"name"});
        b.Field("TaskName", &TaskTriggerDefinitionDto::TaskName).Annotate(XmlAttributeAttribute{"taskName"});
        b.Field("Priority", &TaskTriggerDefinitionDto::Priority).Annotate(XmlAttributeAttribute{"priority"});
        b.Field("Ignorable", &TaskTriggerDefinitionDto::Ignorable).Annotate(XmlAttributeAttribute{"ignorable"});
        b.Field("OnlyOnce", &TaskTriggerDefinitionDto::OnlyOnce).Annotate(XmlAttributeAttribute{"onlyOnce"});
        b.Field("Lock", &TaskTriggerDefinitionDto::Lock).Annotate(XmlElementAttribute{"lock"});
    }

    std::string Name;
    std::string TaskName;
    std::optional<std::int32_t> Priority;
    std::optional<bool> Ignorable;
    std::optional<bool> OnlyOnce;
    std::shared_ptr<TLock> Lock;
};

} // namespace Corvane::TaskTriggers
