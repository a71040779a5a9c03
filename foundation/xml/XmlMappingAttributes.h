#pragma once
// Mapping declarations that data types attach to their members (and types) to say what the
// XML deserializer puts where:
//
//     b.Field("priority", &Trigger::priority).Annotate(XmlAttributeAttribute{"priority"});
//     b.Field("events", &Trigger::events)
//         .Annotate(XmlArrayAttribute{"Events"})
//         .Annotate(XmlArrayItemAttribute{"Event"});
//     b.Field("extra", &Trigger::extra).Annotate(XmlAnyAttributeAttribute{});
#include <string>

#include "engine/reflect/Annotation.h"

namespace Engine::Reflect {
class TypeInfo;
}

namespace Corvane::Xml::Attributes {

// Binds a member to child elements of a name.
struct XmlBaseAttribute : Engine::Reflect::Annotation
{
    XmlBaseAttribute() = default;
    explicit XmlBaseAttribute(std::string elementName, const Engine::Reflect::TypeInfo* type = nullptr)
        : ElementName(std::move(elementName)), Type(type)
    {}
    std::string ElementName;
    std::string Namespace;
    // The type of the items made for such children; null for the member's own item type.
    const Engine::Reflect::TypeInfo* Type = nullptr;
};

struct XmlCollectionAttribute : XmlBaseAttribute
{
    using XmlBaseAttribute::XmlBaseAttribute;
    // When every collection declaration of a list member says true, the list stays absent
    // until a child fills it.
    bool IsNullable = false;
};

// Children of the name go straight into the member (a list gets one item per child).
struct XmlElementAttribute : XmlCollectionAttribute
{
    using XmlCollectionAttribute::XmlCollectionAttribute;
};

// The wrapper element of a list; its items are declared with XmlArrayItemAttribute.
struct XmlArrayAttribute : XmlCollectionAttribute
{
    using XmlCollectionAttribute::XmlCollectionAttribute;
};

// Items of a list inside its wrapper element.
struct XmlArrayItemAttribute : XmlElementAttribute
{
    using XmlElementAttribute::XmlElementAttribute;
};

// Descriptive only: the root element's name is not checked.
struct XmlRootAttribute : XmlBaseAttribute
{
    using XmlBaseAttribute::XmlBaseAttribute;
    bool IsNullable = false;
};

// Binds a member to an attribute of its element (exact name, prefix included).
struct XmlAttributeAttribute : Engine::Reflect::Annotation
{
    XmlAttributeAttribute() = default;
    explicit XmlAttributeAttribute(std::string attributeName, const Engine::Reflect::TypeInfo* type = nullptr)
        : AttributeName(std::move(attributeName)), Type(type)
    {}
    std::string AttributeName;
    // The type the text is converted to; null for the member's declared type.
    const Engine::Reflect::TypeInfo* Type = nullptr;
    std::string Namespace;
};

// The member receives every attribute that no other member maps, as a list of XmlAttribute.
struct XmlAnyAttributeAttribute : Engine::Reflect::Annotation
{};

// Descriptive only.
struct XmlIncludeAttribute : Engine::Reflect::Annotation
{
    XmlIncludeAttribute() = default;
    explicit XmlIncludeAttribute(const Engine::Reflect::TypeInfo* type) : Type(type) {}
    const Engine::Reflect::TypeInfo* Type = nullptr;
};

} // namespace Corvane::Xml::Attributes
