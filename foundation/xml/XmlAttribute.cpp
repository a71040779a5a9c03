/*
 * Exposes the two strings of an attribute to reflection by name, for lookups at run time after
 * registration.
 */
#include "foundation/xml/XmlAttribute.h"

namespace Corvane::Xml {

void XmlAttribute::Bind(Engine::Reflect::ClassBuilder<XmlAttribute>& b)
{
    b.Field("LocalName", &XmlAttribute::LocalName);
    b.Field("Value", &XmlAttribute::Value);
}

void RegisterTypes(Engine::Reflect::Registry& registry)
{
    registry.RegisterStruct<XmlAttribute>("Corvane.Xml.XmlAttribute");
}

} // namespace Corvane::Xml
