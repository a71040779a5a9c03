#include "foundation/xml/XmlSerializer.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/reflect/ReflectError.h"
#include "foundation/xml/ReflectionHelper.h"
#include "foundation/xml/StandardConversion.h"
#include "foundation/xml/XmlAttribute.h"

namespace Corvane::Xml {

using namespace Attributes;
using Engine::Reflect::Annotation;
using Engine::Reflect::MemberFilter;
using Engine::Reflect::MemberInfo;
using Engine::Reflect::ObjectRef;
using Engine::Reflect::TypeInfo;
using Engine::Reflect::Value;
using Utils::ReflectionHelper;
using Utils::StandardConversion;

namespace {

template <typename A> const A* As(const Annotation* a)
{
    return dynamic_cast<const A*>(a);
}

template <typename A> const A* FirstOf(const std::vector<const Annotation*>& declarations)
{
    for (const Annotation* a : declarations)
        if (const A* x = As<A>(a))
            return x;
    return nullptr;
}

// Text and primitive members and items take the element's text; objects do not.
bool TakesText(const TypeInfo* type)
{
    if (!type)
        return false;
    if (type->IsNullable())
        type = type->UnderlyingType();
    return type && (type->IsString() || type->IsPrimitive() || type->IsEnum());
}

} // namespace

XmlSerializer::XmlSerializer(const TypeInfo& rootType) : rootType(&rootType) {}

Value XmlSerializer::Deserialize(XmlReader& xmlReader)
{
    reader = &xmlReader;
    CreateRoot();
    Parse(xmlReader, root);
    return root;
}

void XmlSerializer::CreateRoot()
{
    root = rootType->Create();
}

void XmlSerializer::Parse(XmlReader& xmlReader, Value& current)
{
    reader = &xmlReader;
    reader->GetNext();
    const TypeInfo* type = current.IsNull() ? rootType : current.Type();
    std::string name = reader->Name();
    ParseElement(current, name, type, 0);
}

void XmlSerializer::ParseElement(Value& element, const std::string& elementName, const TypeInfo* elementType, int depth,
                                 Presence* shared)
{
    if (reader->EntityType() != XmlEntityType::Element)
        throw XmlSerializeException("an entity element was espected.");
    if (depth > MaxDepth)
        throw XmlSerializeException(Engine::Format("elements nested deeper than {0} levels", MaxDepth));
    bool isObject = !TakesText(elementType) && !element.IsNull();
    const TypeInfo* objectType = isObject ? element.Type() : nullptr;
    Presence own;
    Presence& presence = shared ? *shared : own;
    const TypePlan* plan = objectType ? &PlanOf(*objectType) : nullptr;
    if (plan) {
        InjectAttributes(element, *plan);
        InstantiateNotNullableProperties(element, *plan, presence);
    }
    for (;;) {
        reader->GetNext();
        switch (reader->EntityType()) {
        case XmlEntityType::EndElement:
            if (reader->Name() == elementName)
                return;
            break;
        case XmlEntityType::Element: {
            std::string childName = reader->Name();
            InjectElement(element, objectType, plan, elementName, childName, depth + 1, presence);
            break;
        }
        case XmlEntityType::Text:
            // The last text wins; a number or a Boolean item reads its value from it.
            if (elementType && elementType->IsString())
                element = Value(reader->Text());
            else if (TakesText(elementType)) {
                const std::string_view text = reader->Text();
                element = ChangeType(&text, *elementType);
            }
            break;
        case XmlEntityType::EOF_:
            throw XmlSerializeException(Engine::Format("reach EOF before ending element '{0}' at line ({1}:{2})",
                                                       elementName, reader->LineNumber(), reader->ColNumber()));
        }
    }
}

XmlSerializer::Target::Target(const Value& object) : element(object)
{
    if (const ObjectRef* ref = object.AsObject(); ref && ref->ptr) {
        self = ref->ptr.get();
        type = ref->cppType;
    }
}

void* XmlSerializer::Target::FieldOf(const MemberDeclarations& md) const
{
    if (self && md.declaringCpp && *md.declaringCpp == type)
        return md.member->FieldAt(self);
    return md.member->FieldAddress(element);
}

void XmlSerializer::InjectAttributes(const Value& element, const TypePlan& plan)
{
    const Target target(element);
    for (const MemberDeclarations* md : plan.attributes) {
        const XmlAttributeAttribute& decl = *md->attribute;
        const std::string_view* value = reader->Attributes().Find(decl.AttributeName);
        if (value && md->textSetter)
            md->textSetter(target.FieldOf(*md), *value, *md->member->DeclaredType());
        else
            InjectAttribute(element, *md->member, decl, value);
    }
    if (!plan.anyAttributes.empty())
        InjectAnyAttributes(element, plan);
}

void XmlSerializer::InjectAttribute(const Value& element, const MemberInfo& member,
                                    const XmlAttributeAttribute& declaration, const std::string_view* value)
{
    if (!value)
        return;
    const TypeInfo* conversion = declaration.Type ? declaration.Type : member.DeclaredType();
    member.SetValue(element, conversion ? ChangeType(value, *conversion) : Value(std::string(*value)));
}

void XmlSerializer::InjectAnyAttributes(const Value& element, const TypePlan& plan)
{
    const std::vector<std::string>& mapped = plan.mappedAttributes;
    for (const MemberDeclarations* each : plan.anyAttributes) {
        const MemberDeclarations& md = *each;
        if (md.attributeList) {
            auto& list = *static_cast<std::vector<XmlAttribute>*>(Target(element).FieldOf(md));
            list.clear();
            for (const auto& [name, text] : reader->Attributes())
                if (std::find(mapped.begin(), mapped.end(), name) == mapped.end())
                    list.emplace_back(std::string(name), std::string(text));
            continue;
        }
        Value list = Value::NewList(md.member->DeclaredType());
        for (const auto& [name, text] : reader->Attributes())
            if (std::find(mapped.begin(), mapped.end(), name) == mapped.end())
                list.AsList()->Add(Value::From(XmlAttribute(std::string(name), std::string(text))));
        md.member->SetValue(element, list);
    }
}

void XmlSerializer::InstantiateNotNullableProperties(const Value& element, const TypePlan& plan, Presence& presence)
{
    const std::vector<MemberDeclarations>& declarations = *plan.declarations;
    for (std::size_t i : plan.createLists)
        CreateListProperty(element, declarations[i], presence, i);
}

void XmlSerializer::CreateListProperty(const Value& element, const MemberDeclarations& md, Presence& presence,
                                       std::size_t index)
{
    EnsurePresent(element, *md.member, true, presence, index, md.alwaysPresent);
}

// Writes a new instance of the member's declared type when the member is absent.
bool XmlSerializer::EnsurePresent(const Value& holder, const MemberInfo& member, bool onlyLists, Presence& presence,
                                  std::size_t index, bool alwaysPresent)
{
    const TypeInfo* declared = member.DeclaredType();
    if (!declared || (onlyLists && !declared->IsList()) || !member.CanRead())
        return false;
    if (alwaysPresent) {
        // Reading it would never give null; a holder of another type is still checked as a read would.
        const ObjectRef* ref = holder.AsObject();
        const auto& cpp = member.DeclaringType().CppType();
        if (!ref || !ref->ptr || !cpp || ref->cppType != *cpp)
            member.FieldAddress(holder);
        return true;
    }
    // Only lists of objects are remembered: a value held by copy is looked at each time.
    const ObjectRef* object = holder.AsObject();
    const bool remember = object && object->ptr && declared->IsList();
    if (remember && presence.Known(index))
        return true;
    if (member.GetValue(holder).IsNull())
        member.SetValue(holder, declared->Create());
    if (remember)
        presence.Mark(index);
    return true;
}

std::optional<XmlSerializer::ChildMatch>
XmlSerializer::FindChildProperty(const TypePlan& plan, const std::string& childName, const std::string& parentName)
{
    const std::vector<ChildCandidate>* candidates = nullptr;
    if (plan.children.size() <= TypePlan::ListedChildren) {
        // Few names: compared in turn, without hashing the name.
        for (const auto& [name, list] : plan.childList)
            if (name.size() == childName.size() && (name.empty() || name[0] == childName[0]) && name == childName) {
                candidates = &list;
                break;
            }
    } else if (auto it = plan.children.find(childName); it != plan.children.end()) {
        candidates = &it->second;
    }
    if (!candidates)
        return std::nullopt;
    for (const ChildCandidate& candidate : *candidates) {
        const XmlArrayAttribute* array = candidate.md->array;
        const MemberInfo* member = candidate.md->member;
        if (!array)
            return ChildMatch{member, candidate.decl->Type, false, candidate.index, candidate.md->alwaysPresent};
        if (candidate.decl == array)
            return ChildMatch{member, candidate.decl->Type, true, candidate.index, candidate.md->alwaysPresent};
        if (array->ElementName == parentName)
            return ChildMatch{member, candidate.decl->Type, array->ElementName == childName, candidate.index,
                              candidate.md->alwaysPresent};
    }
    return std::nullopt;
}

const XmlSerializer::TypePlan& XmlSerializer::PlanOf(const TypeInfo& type)
{
    if (&type == lastPlanType)
        return *lastPlan;
    auto it = plans.find(&type);
    if (it != plans.end()) {
        lastPlanType = &type;
        lastPlan = &it->second;
        return it->second;
    }
    TypePlan plan;
    const std::vector<MemberDeclarations>& declarations = GetCustomAttributes(type);
    plan.declarations = &declarations;
    for (std::size_t i = 0; i < declarations.size(); ++i) {
        const MemberDeclarations& md = declarations[i];
        if (md.attribute && std::find(plan.mappedAttributes.begin(), plan.mappedAttributes.end(),
                                      md.attribute->AttributeName) == plan.mappedAttributes.end())
            plan.mappedAttributes.push_back(md.attribute->AttributeName);
        if (md.attribute)
            plan.attributes.push_back(&md);
        if (md.anyAttribute)
            plan.anyAttributes.push_back(&md);
        if (md.createList)
            plan.createLists.push_back(i);
        for (const XmlBaseAttribute* decl : md.elements)
            plan.children[decl->ElementName].push_back({&md, decl, i});
    }
    // In the order of the declarations that first name them.
    for (const MemberDeclarations& md : declarations)
        for (const XmlBaseAttribute* decl : md.elements)
            if (std::none_of(plan.childList.begin(), plan.childList.end(),
                             [&](const auto& entry) { return entry.first == decl->ElementName; }))
                plan.childList.emplace_back(decl->ElementName, plan.children[decl->ElementName]);
    const TypePlan& stored = plans.emplace(&type, std::move(plan)).first->second;
    lastPlanType = &type;
    lastPlan = &stored;
    return stored;
}

void XmlSerializer::InjectElement(Value& parent, const TypeInfo* parentType, const TypePlan* plan,
                                  const std::string& parentName, const std::string& childName, int depth,
                                  Presence& presence)
{
    std::optional<ChildMatch> match = plan ? FindChildProperty(*plan, childName, parentName) : std::nullopt;
    if (!match) {
        SkipElement(childName);
        return;
    }
    const MemberInfo& member = *match->member;
    const TypeInfo* declared = member.DeclaredType();
    if (declared && declared->IsList()) {
        const TypeInfo* listItem = CreateProperty(parent, member, presence, match->index, match->alwaysPresent);
        if (match->wrapper) {
            ParseElement(parent, childName, parentType, depth, &presence);
            return;
        }
        const TypeInfo* itemType = match->itemType ? match->itemType : listItem;
        Value item;
        if (itemType && itemType->IsString())
            item = Value(std::string());
        else if (itemType && (itemType->IsPrimitive() || itemType->IsNullable()))
            item = ReflectionHelper::GetDefaultValue(itemType);
        else if (itemType)
            item = itemType->Create();
        ParseElement(item, childName, itemType, depth);
        member.AddItem(parent, item);
        return;
    }
    if (match->wrapper) {
        CreateProperty(parent, member, presence, match->index, match->alwaysPresent);
        ParseElement(parent, childName, parentType, depth, &presence);
        return;
    }
    // Read once: an absent member gets a new instance of its declared type first.
    Value held = member.CanRead() ? member.GetValue(parent) : Value();
    if (declared && member.CanRead() && held.IsNull()) {
        member.SetValue(parent, declared->Create());
        held = member.GetValue(parent);
    }
    ParseElement(held, childName, declared, depth);
    // Objects are filled in place; text, numbers and value types are written back.
    if (TakesText(declared) || (declared && declared->IsValueType()))
        member.SetValue(parent, held);
}

void XmlSerializer::SkipElement(const std::string& childName)
{
    int open = 1;
    while (open > 0) {
        if (!reader->GetNext())
            return;
        if (reader->Name() != childName)
            continue;
        if (reader->EntityType() == XmlEntityType::Element)
            ++open;
        else if (reader->EntityType() == XmlEntityType::EndElement)
            --open;
    }
}

const TypeInfo* XmlSerializer::CreateProperty(const Value& parent, const MemberInfo& member, Presence& presence,
                                              std::size_t index, bool alwaysPresent)
{
    EnsurePresent(parent, member, false, presence, index, alwaysPresent);
    const TypeInfo* declared = member.DeclaredType();
    return declared && declared->IsList() ? declared->ItemType() : nullptr;
}

std::vector<const MemberInfo*> XmlSerializer::GetPropertiesAndMembers(const TypeInfo& type)
{
    auto members = type.AllMembers(MemberFilter::Public | MemberFilter::Instance | MemberFilter::Fields);
    auto properties = type.AllMembers(MemberFilter::Public | MemberFilter::Instance | MemberFilter::Properties);
    members.insert(members.end(), properties.begin(), properties.end());
    return members;
}

const std::vector<XmlSerializer::MemberDeclarations>& XmlSerializer::GetCustomAttributes(const TypeInfo& type)
{
    if (&type == lastMembersType)
        return *lastMembers;
    auto it = MemberAttributes.find(&type);
    if (it != MemberAttributes.end()) {
        lastMembersType = &type;
        lastMembers = &it->second;
        return it->second;
    }
    std::vector<MemberDeclarations> list;
    for (const MemberInfo* m : GetPropertiesAndMembers(type)) {
        MemberDeclarations md;
        md.member = m;
        for (const auto& a : m->Annotations().All())
            md.declarations.push_back(a.get());
        if (!md.declarations.empty())
            md.attribute = As<XmlAttributeAttribute>(md.declarations.front());
        if (md.attribute && (!md.attribute->Type || md.attribute->Type == m->DeclaredType()))
            md.textSetter = Engine::Reflect::FindTextSetter(*m);
        md.attributeList = m->FieldType() == typeid(std::vector<XmlAttribute>);
        md.alwaysPresent = m->FieldType() != typeid(void) && !m->FieldMayBeNull();
        if (const auto& cpp = m->DeclaringType().CppType())
            md.declaringCpp = &*cpp;
        md.anyAttribute = FirstOf<XmlAnyAttributeAttribute>(md.declarations) != nullptr;
        md.array = FirstOf<XmlArrayAttribute>(md.declarations);
        for (const Annotation* a : md.declarations) {
            if (const auto* element = As<XmlBaseAttribute>(a); element && !As<XmlRootAttribute>(a))
                md.elements.push_back(element);
            if (const auto* collection = As<XmlCollectionAttribute>(a); collection && !collection->IsNullable)
                md.createList = true;
        }
        list.push_back(std::move(md));
    }
    return MemberAttributes.emplace(&type, std::move(list)).first->second;
}

Value XmlSerializer::ChangeType(const std::string_view* value, const TypeInfo& conversion)
{
    const TypeInfo* target = &conversion;
    if (target->IsNullable()) {
        if (!value)
            return Value();
        target = target->UnderlyingType();
    }
    if (!value)
        return Value();
    if (target->IsString())
        return Value(std::string(*value));
    if (target->IsEnum()) {
        auto v = StandardConversion::ParseEnum(*target, *value);
        if (!v)
            throw Engine::Reflect::FormatError("Requested value '" + std::string(*value) + "' was not found in " +
                                               target->FullName() + ".");
        return Value(Engine::Reflect::EnumValue{target, *v});
    }
    const Value text{std::string(*value)};
    if (auto converted = StandardConversion::Convert(text, *target))
        return *converted;
    return ReflectionHelper::ConvertToType(target, text);
}

} // namespace Corvane::Xml
