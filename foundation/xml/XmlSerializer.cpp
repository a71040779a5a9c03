/*
 * Fills objects from a pull reader's XML tokens, led by the annotations on their registered
 * members. Parsing starts at the root's start tag and recurses: a type's plan, built once by
 * PlanOf from GetCustomAttributes, says which attribute or child element goes to which member.
 * ParseElement works on reflected values, while FillMade writes straight into an object that was
 * made inside its owner and hands the harder children back to InjectElement. All of them share the
 * one reader as a cursor, so a method that takes a child element must be entered on its start tag
 * and consume it through its end tag. The plans, the member lists and the arena stay in the
 * serializer and serve later elements too.
 */
#include "foundation/xml/XmlSerializer.h"

#include <algorithm>
#include <bit>
#include <cstring>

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

// Gives null for a null annotation or one of another class. Classes derived from A match as well,
// which is why GetCustomAttributes has to rule out XmlRootAttribute by hand.
template <typename A> const A* As(const Annotation* a)
{
    return dynamic_cast<const A*>(a);
}

template <typename A> const A* FirstOf(const std::vector<const Annotation*>& declarations)
{
    // The first match in declaration order wins; later ones of the same class are ignored.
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
    // A nullable number counts as the number it wraps. The result may be null, so it is tested
    // again below.
    if (type->IsNullable())
        type = type->UnderlyingType();
    return type && (type->IsString() || type->IsPrimitive() || type->IsEnum());
}

// The text setter of a std::string field, as the registry's: an empty text (a new object's) is appended to, which
// takes fewer steps than a replacement.
inline void WriteText(std::string& s, std::string_view text)
{
    if (s.empty())
        s.append(text);
    else
        s.assign(text);
}

// Its address also serves as a mark: PlanOf compares setters with it to find the string fields
// that InjectOwnAttributes can write without a call through a pointer.
void AssignText(void* field, std::string_view text, const TypeInfo&)
{
    WriteText(*static_cast<std::string*>(field), text);
}

Engine::Reflect::TextSetter TextSetterOf(const MemberInfo& member)
{
    Engine::Reflect::TextSetter setter = Engine::Reflect::FindTextSetter(member);
    // Only a member that already has a setter gets the replacement, so null still means that the
    // text must go through a Value.
    return setter && member.FieldType() == typeid(std::string) ? &AssignText : setter;
}

// The value of an object filled without one.
const Value noValue;

} // namespace

// Gives the class of the object that the member's emplacer would make for this declaration, or
// null when the child has to be created and assigned as a Value.
const TypeInfo* XmlSerializer::EmplacedType(const MemberDeclarations& md, const XmlBaseAttribute* decl)
{
    const MemberInfo& member = *md.member;
    const TypeInfo* declared = member.DeclaredType();
    if (!member.ObjectEmplacer() || !declared)
        return nullptr;
    // A list item of the declaration's type or the list's own; an object member of its declared class.
    const TypeInfo* made = declared->IsList() ? (decl->Type ? decl->Type : declared->ItemType()) : declared;
    if (!made || made->Kind() != Engine::Reflect::TypeKind::Class || !made->CreatesByDefault())
        return nullptr;
    // Made exactly as Create() would make it, and seen as the same registered type.
    const auto& cpp = made->CppType();
    // The emplacer makes one fixed C++ type. If the declaration asks for another one, or the
    // registry maps that C++ type to a different entry, filling the object by this type's plan
    // would touch the wrong fields.
    if (!cpp || *cpp != member.EmplacedType() || made->registry().Find(*cpp) != made)
        return nullptr;
    return made;
}

// Only the address is kept, so the type must outlive the serializer.
XmlSerializer::XmlSerializer(const TypeInfo& rootType) : rootType(&rootType) {}

Value XmlSerializer::Deserialize(XmlReader& xmlReader)
{
    reader = &xmlReader;
    // The root has to exist before parsing, because Parse takes the element's type from it and an
    // object is filled in place. A text root is replaced in the same member by ParseElement.
    CreateRoot();
    Parse(xmlReader, root);
    return root;
}

void XmlSerializer::CreateRoot()
{
    root = rootType->Create();
}

// Moves the reader to the first token and fills current from it. The root element's name is taken
// as the document gives it and is used only to find the matching end tag and array items.
void XmlSerializer::Parse(XmlReader& xmlReader, Value& current)
{
    reader = &xmlReader;
    // Made by the first call and kept for the next ones; the emplacers get it with each object
    // they make.
    if (!arena)
        arena = Engine::Arena::Make();
    reader->GetNext();
    // A null value has no type to ask, so the root type stands in and a text root can still be
    // read.
    const TypeInfo* type = current.IsNull() ? rootType : current.Type();
    ParseElement(current, reader->NameView(), type, 0);
}

// Reads one element from its start tag through its end tag. The optional arguments change where
// the content goes: shared continues the presence notes of an object already being filled, made
// names an object built in place, and sink sends the text to a field instead of into element.
void XmlSerializer::ParseElement(Value& element, std::string_view elementName, const TypeInfo* elementType, int depth,
                                 Presence* shared, const Made* made, const TextSink* sink)
{
    if (reader->EntityType() != XmlEntityType::Element)
        throw XmlSerializeException("an entity element was espected.");
    // Nesting recurses, so the limit bounds the stack. The root has depth 0; a depth equal to
    // MaxDepth still passes and the next one throws.
    if (depth > MaxDepth)
        throw XmlSerializeException(Engine::Format("elements nested deeper than {0} levels", MaxDepth));
    // An object made in place comes with its type's plan.
    const TypeInfo* objectType = elementType;
    const TypePlan* plan = made ? made->plan : nullptr;
    if (!plan) {
        // Text and null values have no members to fill. They get no plan, and InjectElement then
        // skips their child elements.
        bool isObject = !TakesText(elementType) && !element.IsNull();
        // The plan follows the type the value really has, which may differ from the declared one.
        objectType = isObject ? element.Type() : nullptr;
        plan = objectType ? &PlanOf(*objectType) : nullptr;
    }
    // Presence notes are numbered by member and hold for one object only. A wrapper element fills
    // the same object as its parent, so it goes on with the parent's notes.
    Presence own;
    Presence& presence = shared ? *shared : own;
    const Target target = made ? Target(element, made->self) : Target(element, objectType);
    if (plan) {
        // This must come before the loop, which moves the reader off the start tag that carries
        // the attributes.
        InjectAttributes(target, *plan);
        InstantiateNotNullableProperties(target, *plan, presence);
    }
    const Scope scope{element, target, objectType, plan, elementName, depth + 1, presence};
    for (;;) {
        reader->GetNext();
        switch (reader->EntityType()) {
        case XmlEntityType::EndElement:
            // Both names are the reader's.
            if (SameReadName(reader->NameView(), elementName))
                return;
            break;
        case XmlEntityType::Element:
            // A view into the reader's text, which outlives the reading.
            InjectElement(scope, reader->NameView());
            break;
        case XmlEntityType::Text:
            // The last text wins; a number or a Boolean item reads its value from it.
            if (sink) {
                // Runs only for a text token, so an element without text leaves the field as it
                // was.
                sink->setter(sink->field, reader->TextView(), *sink->declared);
            } else if (elementType && elementType->IsString()) {
                element = Value(reader->TextView());
            } else if (TakesText(elementType)) {
                const std::string_view text = reader->TextView();
                // Covers the nullable, primitive and enum types; a text that cannot be converted
                // ends the parse with an exception.
                element = ChangeType(&text, *elementType);
            }
            break;
        // The end tag can no longer come, so waiting for it would keep the loop running.
        case XmlEntityType::EOF_:
            throw XmlSerializeException(Engine::Format("reach EOF before ending element '{0}' at line ({1}:{2})",
                                                       elementName, reader->LineNumber(), reader->ColNumber()));
        }
    }
}

// Finds a field's address and notes its distance from the object's start. The note sits in the
// cached declarations, so it serves later objects of the same type; only a member the target owns
// may write it, since the distance would not hold for another type.
void* XmlSerializer::Target::FindField(const MemberDeclarations& md) const
{
    if (!Owns(md))
        return md.member->FieldAddress(element);
    void* field = md.member->FieldAt(self);
    // Nothing is noted for a null address, as a distance from it would be meaningless.
    if (!field)
        return nullptr;
    md.offset = static_cast<char*>(field) - static_cast<char*>(self);
    md.offsetKnown = true;
    return field;
}

XmlSerializer::Target::Target(const Value& object, const TypeInfo* type) : element(object)
{
    const ObjectRef* ref = object.AsObject();
    // The C++ type must match exactly. An object of any other type keeps exact unset, and its
    // fields are then reached through the reflected value instead of by distance.
    if (ref && ref->ptr && type && type->CppType() && ref->cppType == *type->CppType()) {
        self = ref->ptr.get();
        exact = true;
    }
}

// Goes through the plan's attributes, not the document's: a member whose attribute is absent keeps
// its value, and a document attribute without a member is left for the catch-all lists.
void XmlSerializer::InjectAttributes(const Target& target, const TypePlan& plan)
{
    const XmlAttributeMap& attributes = reader->Attributes();
    if (attributes.Count() > 0) {
        std::size_t hint = 0;
        for (std::size_t i = 0; i < plan.attributes.size(); ++i) {
            const std::string_view* value = attributes.FindPadded(plan.attributeNames[i], hint);
            const MemberDeclarations* md = plan.attributes[i];
            // With a setter the text goes into the field with no Value in between; without one
            // InjectAttribute converts it and assigns it by reflection.
            if (value && md->textSetter)
                md->textSetter(target.FieldOf(*md), *value, *md->declared);
            else if (value)
                InjectAttribute(target.element, *md->member, *md->attribute, value);
        }
    }
    // Kept outside the count test so that an element with no attributes still resets these lists
    // to empty.
    if (!plan.anyAttributes.empty())
        InjectAnyAttributes(target, plan);
}

// The form of InjectAttributes for a plan marked direct. Only such a plan has attributeSlots, and
// only there is each field known to belong to the object itself.
void XmlSerializer::InjectOwnAttributes(const Target& direct, const TypePlan& plan)
{
    const XmlAttributeMap& attributes = reader->Attributes();
    int found = 0;
    if (attributes.Count() > 0) {
        std::size_t hint = 0;
        const std::size_t count = plan.attributeSlots.size();
        // The slots and the padded names were filled in the same order, so one index serves both.
        for (std::size_t i = 0; i < count; ++i) {
            const std::string_view* value = attributes.FindPadded(plan.attributeNames[i], hint);
            if (!value)
                continue;
            // Counts the members served; InjectAnyAttributes compares it with the number of
            // attributes to see whether some are left over.
            ++found;
            const TypePlan::AttributeSlot& slot = plan.attributeSlots[i];
            void* field = direct.FieldOf(*slot.md);
            if (slot.text)
                WriteText(*static_cast<std::string*>(field), *value);
            else
                slot.setter(field, *value, *slot.md->declared);
        }
    }
    if (!plan.anyAttributes.empty())
        InjectAnyAttributes(direct, plan, found);
}

void XmlSerializer::InjectAttribute(const Value& element, const MemberInfo& member,
                                    const XmlAttributeAttribute& declaration, const std::string_view* value)
{
    if (!value)
        return;
    // A type named in the annotation wins over the member's own. With neither, the text is
    // assigned as a string.
    const TypeInfo* conversion = declaration.Type ? declaration.Type : member.DeclaredType();
    member.SetValue(element, conversion ? ChangeType(value, *conversion) : Value(std::string(*value)));
}

// Looks at the plan's names only, so an attribute counts as mapped whichever member takes it.
bool XmlSerializer::IsMapped(const TypePlan& plan, std::string_view readName)
{
    // The members' names are padded as the reader's are.
    return std::any_of(plan.attributeNames.begin(), plan.attributeNames.end(),
                       [&](std::string_view mapped) { return SameReadName(mapped, readName); });
}

void XmlSerializer::InjectAnyAttributes(const Target& target, const TypePlan& plan, int found)
{
    // Every attribute taken by a member of its own: the lists get none.
    const bool allMapped = plan.distinctAttributeNames && found == reader->Attributes().Count();
    // Each catch-all member receives the whole set of unmapped attributes; they are not shared out
    // among the members.
    for (const MemberDeclarations* each : plan.anyAttributes) {
        const MemberDeclarations& md = *each;
        // Only a field that is itself a vector of XmlAttribute can be filled directly; other list
        // types are built as a reflected list.
        if (!md.attributeList) {
            InjectAnyAttributeValues(target.element, md, plan);
            continue;
        }
        auto& list = *static_cast<std::vector<XmlAttribute>*>(target.FieldOf(md));
        // Comes before the early exit, so that entries the object already held do not survive when
        // nothing is left over.
        list.clear();
        if (allMapped)
            continue;
        for (const auto& [name, text] : reader->Attributes())
            if (!IsMapped(plan, name))
                list.emplace_back(std::string(name), std::string(text));
    }
}

void XmlSerializer::InjectAnyAttributeValues(const Value& element, const MemberDeclarations& md, const TypePlan& plan)
{
    Value list = Value::NewList(md.member->DeclaredType());
    for (const auto& [name, text] : reader->Attributes())
        if (!IsMapped(plan, name))
            list.AsList()->Add(Value::From(XmlAttribute(std::string(name), std::string(text))));
    // Replaces the member's list even when the new one is empty, which matches the clearing of the
    // direct route.
    md.member->SetValue(element, list);
}

// Makes the lists that were declared not nullable, so that an element without items ends with an
// empty list instead of null.
void XmlSerializer::InstantiateNotNullableProperties(const Target& target, const TypePlan& plan, Presence& presence)
{
    const std::vector<MemberDeclarations>& declarations = *plan.declarations;
    // An exact target can use the shorter selection, from which PlanOf has dropped the entries
    // that would need no work.
    for (std::size_t i : target.exact ? plan.createListsExact : plan.createLists) {
        const MemberDeclarations& md = declarations[i];
        // A list field of the object's own type is always there.
        if (!md.alwaysPresent || !target.Owns(md))
            CreateListProperty(target.element, md, presence, i);
    }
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
    // False means that the member was left alone: it has no declared type, is no list where only
    // lists are wanted, or cannot be read to see whether it is null.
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
    // For a second item of the same list this saves the read through reflection. The index is the
    // member's place in the type's declarations, so presence must belong to this very holder.
    if (remember && presence.Known(index))
        return true;
    // Only null is replaced; a list that a constructor or an earlier item has filled keeps its
    // content.
    if (member.GetValue(holder).IsNull())
        member.SetValue(holder, declared->Create());
    if (remember)
        presence.Mark(index);
    return true;
}

// Inlined where a child is read: it runs once per element.
[[gnu::always_inline]] inline std::optional<XmlSerializer::ChildMatch>
XmlSerializer::FindChildProperty(const TypePlan& plan, std::string_view childName, const std::string_view& parentName)
{
    const std::vector<ChildCandidate>* candidates = nullptr;
    // A key of 0 means that no child name has it, Shared means that the names must be compared,
    // and any other key is a slot number plus one. PlanOf gives empty names no key, so an empty
    // name has to take the comparing way.
    const std::uint8_t key = childName.empty() ? TypePlan::Shared : plan.childKeys[TypePlan::KeyOf(childName)];
    if (key == 0)
        return std::nullopt;
    if (key != TypePlan::Shared) {
        // The only name with that key, or none.
        const TypePlan::ChildSlot& slot = plan.childSlots[key - 1U];
        // A key does not prove equality, so the length and then the characters are still checked.
        if (slot.size != childName.size())
            return std::nullopt;
        // On a little-endian machine the first character is the lowest byte, so masking the high
        // bytes cuts off what follows the name. The other byte order compares the characters
        // instead.
        if constexpr (std::endian::native == std::endian::little) {
            if (slot.size <= 8) {
                // The reader's names can be read a word past their end.
                std::uint64_t head = 0;
                std::memcpy(&head, childName.data(), sizeof head);
                // For the name "row" the shift is 24 and the mask 0xFFFFFF, which keeps three
                // bytes and clears the rest as in the slot's zero-padded word. A full eight
                // characters need no mask, and a shift by 64 would be undefined.
                if (slot.size < 8)
                    head &= (std::uint64_t{1} << (slot.size * 8)) - 1;
                if (head != slot.head)
                    return std::nullopt;
            } else if (!SameReadName(plan.childNames[key - 1U], childName)) {
                return std::nullopt;
            }
        } else if (!SameReadName(plan.childNames[key - 1U], childName)) {
            return std::nullopt;
        }
        candidates = slot.candidates;
    } else if (plan.children.size() <= TypePlan::ListedChildren) {
        // Few names: compared in turn, without hashing the name, from the one found last (siblings often share
        // their name).
        const std::size_t names = plan.childList.size();
        // Walks round the list once from the last hit: with three names and lastChild 2 the order
        // is 2, 0, 1.
        for (std::size_t k = 0, i = plan.lastChild; k < names; ++k, i = i + 1 == names ? 0 : i + 1) {
            if (SameReadName(plan.childNames[i], childName)) {
                candidates = &plan.childList[i].second;
                plan.lastChild = i;
                break;
            }
        }
    } else if (auto it = plan.children.find(childName); it != plan.children.end()) {
        candidates = &it->second;
    }
    if (!candidates)
        return std::nullopt;
    // Candidates stand in declaration order and the first that fits wins. An array's item fits
    // only inside the array's own element: with the array "Rows" and the item "Row", a Row under
    // Rows matches, while a Row directly in the object does not match that item.
    for (const ChildCandidate& candidate : *candidates) {
        if (!candidate.array)
            return ChildMatch{&candidate, candidate.declType, false};
        if (candidate.wrapper)
            return ChildMatch{&candidate, candidate.declType, true};
        if (SameName(candidate.arrayName, parentName))
            return ChildMatch{&candidate, candidate.declType, SameName(candidate.arrayName, childName)};
    }
    return std::nullopt;
}

// Returns the type's plan, building it at first need. The last one is remembered because siblings
// often share a type. Callers and candidates keep the address, so a stored plan must not move or
// be erased while the serializer is in use.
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
    // The plan points into this vector instead of copying it, so the cached declarations must stay
    // unchanged afterwards.
    const std::vector<MemberDeclarations>& declarations = GetCustomAttributes(type);
    plan.declarations = &declarations;
    for (std::size_t i = 0; i < declarations.size(); ++i) {
        const MemberDeclarations& md = declarations[i];
        if (md.attribute)
            plan.attributes.push_back(&md);
        if (md.anyAttribute)
            plan.anyAttributes.push_back(&md);
        // Kept as an index, since the presence notes are numbered the same way.
        if (md.createList)
            plan.createLists.push_back(i);
        // A member with several element declarations gets a candidate for each, so it can be found
        // under each of their names.
        for (const XmlBaseAttribute* decl : md.elements) {
            ChildCandidate candidate{};
            candidate.md = &md;
            candidate.decl = decl;
            candidate.index = i;
            candidate.emplaced = EmplacedType(md, decl);
            candidate.array = md.array;
            // Tells the array's own element from its items. The array "Rows" with the item "Row"
            // gives two candidates, and only the one for Rows is a wrapper.
            candidate.wrapper = md.array && decl == md.array;
            if (md.array)
                candidate.arrayName = md.array->ElementName;
            candidate.declType = decl->Type;
            candidate.emplacer = md.member->ObjectEmplacer();
            using Route = ChildCandidate::Route;
            // The route lets FillMade choose without a reflected value. A member that fits none of
            // the three keeps the default route, and FillMade passes it on to InjectAsValue.
            if (md.own && md.declared && md.declared->IsList() && md.alwaysPresent)
                candidate.route = Route::OwnList;
            else if (md.own && md.declared && !md.declared->IsList() && md.elementTextSetter)
                candidate.route = Route::OwnText;
            else if (md.own && md.declared && !md.declared->IsList() && candidate.emplaced)
                candidate.route = Route::OwnObject;
            // The order within a name decides which candidate wins. The child list below copies
            // these groups, so all candidates have to be in place before it is built.
            plan.children[decl->ElementName].push_back(candidate);
        }
    }
    // In the order of the declarations that first name them.
    for (const MemberDeclarations& md : declarations)
        for (const XmlBaseAttribute* decl : md.elements)
            if (std::none_of(plan.childList.begin(), plan.childList.end(),
                             [&](const auto& entry) { return entry.first == decl->ElementName; }))
                plan.childList.emplace_back(decl->ElementName, plan.children[decl->ElementName]);
    for (std::size_t i : plan.createLists) {
        const MemberDeclarations& md = declarations[i];
        // A member of a type that is no list is never made here; a list field of the type's own is always there.
        if ((md.declared && !md.declared->IsList()) || (md.alwaysPresent && md.own))
            continue;
        plan.createListsExact.push_back(i);
    }
    // True when an object can be filled without a Value for its attributes and lists: no list has
    // to be made first, and each attribute goes to the type's own field. A type with no attributes
    // or such lists passes too, as all_of accepts an empty range.
    plan.direct = plan.createListsExact.empty() &&
                  std::all_of(plan.attributes.begin(), plan.attributes.end(),
                              [](const MemberDeclarations* md) { return md->textSetter && md->own; }) &&
                  std::all_of(plan.anyAttributes.begin(), plan.anyAttributes.end(),
                              [](const MemberDeclarations* md) { return md->attributeList && md->own; });
    // Two members mapped to "id" would both count one attribute. With id and x in the document the
    // count would be 2 of 2 though x is still unmapped, so the shortcut in InjectAnyAttributes
    // needs distinct names.
    plan.distinctAttributeNames = true;
    for (std::size_t i = 0; i < plan.attributes.size(); ++i)
        for (std::size_t k = 0; k < i; ++k)
            if (plan.attributes[i]->attribute->AttributeName == plan.attributes[k]->attribute->AttributeName)
                plan.distinctAttributeNames = false;
    if (plan.direct)
        for (const MemberDeclarations* md : plan.attributes)
            plan.attributeSlots.push_back({md, md->textSetter, md->textSetter == &AssignText});
    // The padded copies of the names.
    std::size_t textSize = 0;
    // Eight bytes follow each name, so that reading a whole word from any of its characters stays
    // in the buffer. The names "id" and "name" take 10 and 12, 22 in all.
    for (const MemberDeclarations* md : plan.attributes)
        textSize += md->attribute->AttributeName.size() + 8;
    for (const auto& entry : plan.childList)
        textSize += entry.first.size() + 8;
    // The views made below point into this heap block, which stays where it is when the plan is
    // moved into the map.
    plan.namesText = std::make_unique<char[]>(textSize);
    char* text = plan.namesText.get();
    // Copies one name, adds the zeros and moves on to the next free place. The block was sized
    // from the same names, so a name added here must be counted above as well.
    auto pad = [&text](const std::string& name) {
        std::copy(name.begin(), name.end(), text);
        std::fill_n(text + name.size(), 8, '\0');
        const std::string_view copy(text, name.size());
        text += name.size() + 8;
        return copy;
    };
    // Both name lists keep the order of their sources, because the lookups use the same index for
    // a name and its entry.
    for (const MemberDeclarations* md : plan.attributes)
        plan.attributeNames.push_back(pad(md->attribute->AttributeName));
    for (const auto& entry : plan.childList)
        plan.childNames.push_back(pad(entry.first));
    for (std::size_t i = 0; i < plan.childList.size(); ++i) {
        TypePlan::ChildSlot slot;
        // The padded copy holds eight characters from its start, zeros past the name's end.
        std::memcpy(&slot.head, plan.childNames[i].data(), sizeof slot.head);
        slot.size = plan.childNames[i].size();
        // Points at an element of the child list, which must therefore not grow after this step.
        slot.candidates = &plan.childList[i].second;
        plan.childSlots.push_back(slot);
    }
    for (std::size_t i = 0; i < plan.childList.size(); ++i) {
        const std::string& name = plan.childList[i].first;
        if (name.empty())
            continue;
        std::uint8_t& key = plan.childKeys[TypePlan::KeyOf(name)];
        // The number is raised by one to keep 0 for no name. If names 0 and 3 have the same key,
        // the first stores 1 and the second turns it into Shared. An index too large for a single
        // key becomes Shared as well.
        key = key == 0 && i + 1 < TypePlan::Shared ? static_cast<std::uint8_t>(i + 1) : TypePlan::Shared;
    }
    const TypePlan& stored = plans.emplace(&type, std::move(plan)).first->second;
    lastPlanType = &type;
    lastPlan = &stored;
    return stored;
}

// Gives one child element to the member it belongs to. The reader stands on the child's start tag,
// and the routes are tried from the cheapest to set up to the most general one only after lists
// and wrappers are dealt with.
void XmlSerializer::InjectElement(const Scope& scope, std::string_view childName)
{
    Value& parent = scope.element;
    const Target& target = scope.target;
    const TypeInfo* parentType = scope.type;
    const TypePlan* plan = scope.plan;
    const int depth = scope.depth;
    Presence& presence = scope.presence;
    // The enclosing element's name goes along because an array's items are recognized by it.
    std::optional<ChildMatch> match = plan ? FindChildProperty(*plan, childName, scope.name) : std::nullopt;
    if (!match) {
        // Unknown elements are passed over with all they contain; they are no error.
        SkipElement(childName);
        return;
    }
    const ChildCandidate& candidate = *match->candidate;
    const MemberDeclarations& md = *candidate.md;
    const MemberInfo& member = *md.member;
    const TypeInfo* declared = md.declared ? md.declared : member.DeclaredType();
    if (declared && declared->IsList()) {
        // A list field of the object's own type is always there.
        const TypeInfo* listItem = md.alwaysPresent && target.Owns(md)
                                       ? declared->ItemType()
                                       : CreateProperty(parent, member, presence, candidate.index, md.alwaysPresent);
        if (match->wrapper) {
            // The wrapper stands for no object of its own. The same parent is parsed again under
            // the wrapper's name, which lets the items inside match their array.
            ParseElement(parent, childName, parentType, depth, &presence);
            return;
        }
        // A type named in the item's declaration wins over the list's item type.
        const TypeInfo* itemType = match->itemType ? match->itemType : listItem;
        if (candidate.emplaced) {
            // Made in the list and filled there.
            void* made = member.ObjectEmplacer()(target.FieldOf(md), arena.get());
            InjectEmplaced(candidate, made, childName, depth);
            return;
        }
        Value item;
        // The starting value is what an empty element adds to the list: an empty string, the
        // type's default value or a new object. With no known item type it stays null.
        if (itemType && itemType->IsString())
            item = Value(std::string());
        else if (itemType && (itemType->IsPrimitive() || itemType->IsNullable()))
            item = ReflectionHelper::GetDefaultValue(itemType);
        else if (itemType)
            item = itemType->Create();
        ParseElement(item, childName, itemType, depth);
        // Added after parsing, because reading a text or number replaces the item's value and a
        // copy added earlier would miss it.
        member.AddItem(parent, item);
        return;
    }
    if (match->wrapper) {
        CreateProperty(parent, member, presence, candidate.index, md.alwaysPresent);
        // As for a list's wrapper, the parent itself goes on being filled, with the same presence
        // notes.
        ParseElement(parent, childName, parentType, depth, &presence);
        return;
    }
    if (md.elementTextSetter) {
        // The text goes straight into the field.
        const TextSink sink{md.elementTextSetter, target.FieldOf(md), md.declared};
        Value none;
        ParseElement(none, childName, declared, depth, nullptr, nullptr, &sink);
        return;
    }
    if (candidate.emplaced) {
        // An empty object member gets its new object in place; one already there is filled through its value.
        if (void* made = member.ObjectEmplacer()(target.FieldOf(md), arena.get())) {
            InjectEmplaced(candidate, made, childName, depth);
            return;
        }
    }
    // Read once: an absent member gets a new instance of its declared type first.
    Value held = member.CanRead() ? member.GetValue(parent) : Value();
    if (declared && member.CanRead() && held.IsNull()) {
        member.SetValue(parent, declared->Create());
        // Read back so that the object being filled is the one the member now gives out.
        held = member.GetValue(parent);
    }
    ParseElement(held, childName, declared, depth);
    // Objects are filled in place; text, numbers and value types are written back.
    if (TakesText(declared) || (declared && declared->IsValueType()))
        member.SetValue(parent, held);
}

// Fills an object that already sits in its owner, by FillMade when the plan is direct and
// otherwise by ParseElement through a value that points at it.
[[gnu::always_inline]] inline void XmlSerializer::InjectEmplaced(const ChildCandidate& candidate, void* made,
                                                                 std::string_view childName, int depth)
{
    const TypeInfo& type = *candidate.emplaced;
    // Looked up at first use instead of while the outer plan is built, since a type that contains
    // its own type would need a plan that is not finished yet.
    if (!candidate.emplacedPlan)
        candidate.emplacedPlan = &PlanOf(type);
    if (candidate.emplacedPlan->direct) {
        FillMade(made, *candidate.emplacedPlan, type, childName, depth);
        return;
    }
    // The member owns the object; the value only points at it while it is filled.
    Value item(ObjectRef{std::shared_ptr<void>(std::shared_ptr<void>(), made), &type, *type.CppType()});
    // Hands over the address and the plan, so that ParseElement need not derive them from the
    // value again.
    const Made known{made, candidate.emplacedPlan};
    ParseElement(item, childName, &type, depth, nullptr, &known);
}

// Needs a direct plan for exactly this type. No step for missing lists is required, because direct
// means that none has to be made. A wrapper calls it again for the same object and passes its
// presence notes as shared.
void XmlSerializer::FillMade(void* self, const TypePlan& plan, const TypeInfo& type, std::string_view elementName,
                             int depth, Presence* shared)
{
    // As ParseElement fills an object made in place, without a value for it until a child needs one.
    if (reader->EntityType() != XmlEntityType::Element)
        throw XmlSerializeException("an entity element was espected.");
    if (depth > MaxDepth)
        throw XmlSerializeException(Engine::Format("elements nested deeper than {0} levels", MaxDepth));
    Presence own;
    Presence& presence = shared ? *shared : own;
    // Every member the attributes go to is the object's own field.
    const Target direct(noValue, self);
    InjectOwnAttributes(direct, plan);
    for (;;) {
        reader->GetNext();
        switch (reader->EntityType()) {
        case XmlEntityType::EndElement:
            if (SameReadName(reader->NameView(), elementName))
                return;
            break;
        case XmlEntityType::Element: {
            const std::string_view childName = reader->NameView();
            const std::optional<ChildMatch> match = FindChildProperty(plan, childName, elementName);
            if (!match) {
                SkipElement(childName);
                break;
            }
            const ChildCandidate& candidate = *match->candidate;
            const MemberDeclarations& md = *candidate.md;
            using Route = ChildCandidate::Route;
            if (candidate.route == Route::OwnList) {
                // A list field of the object's own: its wrapper fills this object, its items are made in it.
                if (match->wrapper) {
                    // Goes one level deeper though the object is the same, so wrappers count
                    // towards the depth limit too.
                    FillMade(self, plan, type, childName, depth + 1, &presence);
                    break;
                }
                // Items such as texts and numbers have no emplacer type and drop through to
                // InjectAsValue.
                if (candidate.emplaced) {
                    void* made = candidate.emplacer(direct.FieldOf(md), arena.get());
                    InjectEmplaced(candidate, made, childName, depth + 1);
                    break;
                }
            } else if (candidate.route == Route::OwnText && !match->wrapper) {
                const TextSink sink{md.elementTextSetter, direct.FieldOf(md), md.declared};
                Value none;
                ParseElement(none, childName, md.declared, depth + 1, nullptr, nullptr, &sink);
                break;
            } else if (candidate.route == Route::OwnObject && !match->wrapper) {
                // An empty object member gets its new object in place.
                if (void* made = candidate.emplacer(direct.FieldOf(md), arena.get())) {
                    InjectEmplaced(candidate, made, childName, depth + 1);
                    break;
                }
            }
            InjectAsValue(self, plan, type, elementName, depth + 1, presence, childName);
            break;
        }
        case XmlEntityType::Text:
            // An object takes no text.
            break;
        case XmlEntityType::EOF_:
            throw XmlSerializeException(Engine::Format("reach EOF before ending element '{0}' at line ({1}:{2})",
                                                       elementName, reader->LineNumber(), reader->ColNumber()));
        }
    }
}

// Wraps the object in a value for a single child and lets InjectElement do the work. The type must
// have a C++ type, which EmplacedType has checked for objects made in place. The value must not
// outlive the object, as its pointer owns nothing.
void XmlSerializer::InjectAsValue(void* self, const TypePlan& plan, const TypeInfo& type, std::string_view elementName,
                                  int depth, Presence& presence, std::string_view childName)
{
    // The object's own member owns it; the value only points at it.
    Value value(ObjectRef{std::shared_ptr<void>(std::shared_ptr<void>(), self), &type, *type.CppType()});
    const Target target(value, self);
    const Scope scope{value, target, &type, &plan, elementName, depth, presence};
    InjectElement(scope, childName);
}

// Reads on to the end tag that closes the current element, counting nested elements of the same
// name. For an a inside an a, open goes 1, 2, 1, 0; stopping at the first end tag would leave the
// outer rest to be read as the parent's content.
void XmlSerializer::SkipElement(std::string_view childName)
{
    int open = 1;
    while (open > 0) {
        // Input that ends early stops the skipping without an exception here.
        if (!reader->GetNext())
            return;
        if (!SameName(reader->NameView(), childName))
            continue;
        if (reader->EntityType() == XmlEntityType::Element)
            ++open;
        else if (reader->EntityType() == XmlEntityType::EndElement)
            --open;
    }
}

// Makes the member if it is null, list or not, and returns the item type for a list. Null means
// that the member is no list or that its items have no known type.
const TypeInfo* XmlSerializer::CreateProperty(const Value& parent, const MemberInfo& member, Presence& presence,
                                              std::size_t index, bool alwaysPresent)
{
    EnsurePresent(parent, member, false, presence, index, alwaysPresent);
    const TypeInfo* declared = member.DeclaredType();
    return declared && declared->IsList() ? declared->ItemType() : nullptr;
}

// Fields come before properties. The order carries through to the declarations, and so decides
// which member wins when two claim the same child name.
std::vector<const MemberInfo*> XmlSerializer::GetPropertiesAndMembers(const TypeInfo& type)
{
    auto members = type.AllMembers(MemberFilter::Public | MemberFilter::Instance | MemberFilter::Fields);
    auto properties = type.AllMembers(MemberFilter::Public | MemberFilter::Instance | MemberFilter::Properties);
    members.insert(members.end(), properties.begin(), properties.end());
    return members;
}

// Collects what the annotations say about each public member, once per type. PlanOf keeps pointers
// into the result, so a stored list must not be changed.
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
        md.declared = m->DeclaredType();
        // False for a member that a base type declares; such a member is kept off the routes
        // reserved for the type's own fields.
        md.own = &m->DeclaringType() == &type;
        for (const auto& a : m->Annotations().All())
            md.declarations.push_back(a.get());
        // Only the first annotation can make the member an attribute, while the element
        // declarations below may stand anywhere.
        if (!md.declarations.empty())
            md.attribute = As<XmlAttributeAttribute>(md.declarations.front());
        // The setter converts to the member's own type, so an annotation that names another type
        // has to go through ChangeType.
        if (md.attribute && (!md.attribute->Type || md.attribute->Type == m->DeclaredType()))
            md.textSetter = TextSetterOf(*m);
        if (TakesText(m->DeclaredType()))
            md.elementTextSetter = TextSetterOf(*m);
        md.attributeList = m->FieldType() == typeid(std::vector<XmlAttribute>);
        md.alwaysPresent = m->FieldType() != typeid(void) && !m->FieldMayBeNull();
        md.anyAttribute = FirstOf<XmlAnyAttributeAttribute>(md.declarations) != nullptr;
        md.array = FirstOf<XmlArrayAttribute>(md.declarations);
        for (const Annotation* a : md.declarations) {
            // Independent tests: one annotation can both name an element and ask for its list to
            // be made.
            if (const auto* element = As<XmlBaseAttribute>(a); element && !As<XmlRootAttribute>(a))
                md.elements.push_back(element);
            if (const auto* collection = As<XmlCollectionAttribute>(a); collection && !collection->IsNullable)
                md.createList = true;
        }
        list.push_back(std::move(md));
    }
    return MemberAttributes.emplace(&type, std::move(list)).first->second;
}

// Turns text into a value of the given type, or throws. A null pointer means that there is no text
// and gives a null value, whereas an empty text is still converted.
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
        // Enums are settled before the general conversions, so that an unknown name is reported
        // with the text and the type.
        auto v = StandardConversion::ParseEnum(*target, *value);
        if (!v)
            throw Engine::Reflect::FormatError("Requested value '" + std::string(*value) + "' was not found in " +
                                               target->FullName() + ".");
        return Value(Engine::Reflect::EnumValue{target, *v});
    }
    const Value text{std::string(*value)};
    // The standard conversion is tried first; when it gives no result, the reflection helper
    // decides the outcome.
    if (auto converted = StandardConversion::Convert(text, *target))
        return *converted;
    return ReflectionHelper::ConvertToType(target, text);
}

} // namespace Corvane::Xml
