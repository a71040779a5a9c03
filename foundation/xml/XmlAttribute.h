#pragma once
// One attribute of an element as written: its full name (prefix included) and value.
#include <string>

#include "engine/reflect/Registry.h"

namespace Corvane::Xml {

struct XmlAttribute
{
    XmlAttribute() = default;
    XmlAttribute(std::string localName, std::string value) : LocalName(std::move(localName)), Value(std::move(value)) {}
    std::string LocalName;
    std::string Value;

    friend bool operator==(const XmlAttribute&, const XmlAttribute&) = default;

    static void Bind(Engine::Reflect::ClassBuilder<XmlAttribute>& b);
};

// Registers the XML library's own types ("Corvane.Xml.XmlAttribute").
void RegisterTypes(Engine::Reflect::Registry& registry);

} // namespace Corvane::Xml
