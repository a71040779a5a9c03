/*
 * Turns the XML form of a device condition into the definition that the checker reads: Bind ties
 * each field to its attribute name, and GetUnlockDefinition passes the fields on, unset ones
 * included.
 */
#include "tasks/engine/locks/DeviceUnlockDto.h"

#include "foundation/xml/XmlMappingAttributes.h"
#include "tasks/engine/locks/DeviceUnlockDefinition.h"

namespace Corvane::Locks {

using Xml::Attributes::XmlAttributeAttribute;

UnlockDefinitionPtr DeviceUnlockDto::GetUnlockDefinition() const
{
    // Passed by position, so the order must follow the constructor's. The definition holds copies:
    // later changes to this object do not reach it.
    return std::make_shared<DeviceUnlockDefinition>(SystemMemory, GraphicsMemory, MaxTextureSize, ProcessorCount,
                                                    ProcessorFrequency);
}

void DeviceUnlockDto::Bind(Engine::Reflect::ClassBuilder<DeviceUnlockDto>& b)
{
    // The field name and the attribute name differ in the case of the first letter.
    b.Field("SystemMemory", &DeviceUnlockDto::SystemMemory).Annotate(XmlAttributeAttribute{"systemMemory"});
    b.Field("GraphicsMemory", &DeviceUnlockDto::GraphicsMemory).Annotate(XmlAttributeAttribute{"graphicsMemory"});
    b.Field("MaxTextureSize", &DeviceUnlockDto::MaxTextureSize).Annotate(XmlAttributeAttribute{"maxTextureSize"});
    b.Field("ProcessorCount", &DeviceUnlockDto::ProcessorCount).Annotate(XmlAttributeAttribute{"processorCount"});
    b.Field("ProcessorFrequency", &DeviceUnlockDto::ProcessorFrequency)
        .Annotate(XmlAttributeAttribute{"processorFrequency"});
}

} // namespace Corvane::Locks
