/*
 * Turns the XML form of a session flag condition into the definition that locks work with.
 */
#include "tasks/engine/locks/SessionFlagsUnlockDto.h"

#include "foundation/xml/XmlMappingAttributes.h"
#include "tasks/engine/locks/SessionFlagsUnlockDefinition.h"

namespace Corvane::Locks {

using Xml::Attributes::XmlAttributeAttribute;

UnlockDefinitionPtr SessionFlagsUnlockDto::GetUnlockDefinition() const
{
    // key="intro" value="true" becomes a definition with Key "intro" and Value true; later changes
    // to this element don't reach it.
    return std::make_shared<SessionFlagsUnlockDefinition>(Key, Value);
}

void SessionFlagsUnlockDto::Bind(Engine::Reflect::ClassBuilder<SessionFlagsUnlockDto>& b)
{
    b.Field("Key", &SessionFlagsUnlockDto::Key).Annotate(XmlAttributeAttribute{"key"});
    b.Field("Value", &SessionFlagsUnlockDto::Value).Annotate(XmlAttributeAttribute{"value"});
}

} // namespace Corvane::Locks
