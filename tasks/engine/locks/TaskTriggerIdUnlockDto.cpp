/*
 * Turns the XML form of a trigger count condition into the definition that locks work with.
 */
#include "tasks/engine/locks/TaskTriggerIdUnlockDto.h"

#include "foundation/xml/XmlMappingAttributes.h"
#include "tasks/engine/locks/TaskTriggerIdUnlockDefinition.h"

namespace Corvane::Locks {

using Xml::Attributes::XmlAttributeAttribute;

UnlockDefinitionPtr TaskTriggerIdUnlockDto::GetUnlockDefinition() const
{
    // id="intro" equals="2" gives TaskTriggerId "intro" and IsEquals 2; an empty IsEquals is
    // passed on empty, and the checker then accepts any count.
    return std::make_shared<TaskTriggerIdUnlockDefinition>(Id, IsEquals);
}

void TaskTriggerIdUnlockDto::Bind(Engine::Reflect::ClassBuilder<TaskTriggerIdUnlockDto>& b)
{
    b.Field("Id", &TaskTriggerIdUnlockDto::Id).Annotate(XmlAttributeAttribute{"id"});
    b.Field("IsEquals", &TaskTriggerIdUnlockDto::IsEquals).Annotate(XmlAttributeAttribute{"equals"});
}

} // namespace Corvane::Locks
