/*
 * Answers queries on one type: its names and kind, its ancestry and members, and how to make
 * instances of it. The data is filled in by the friends Registry and ClassBuilder, and the methods
 * here only read it. IsA, FindMember and UpcastTo recurse through links_, which covers base and
 * interfaces, while AllMembers follows base_ alone. Creation and the engine object functions go
 * through optional hooks; without a creator, Create decides by kind.
 */
#include "engine/reflect/TypeInfo.h"

#include "engine/reflect/Registry.h"

namespace Engine::Reflect {

const char* TypeKindName(TypeKind kind)
{
    // Indexed by the enumerator's value, so the order must match TypeKind; a new kind needs its
    // name at the same position.
    static const char* const names[] = {"any",     "bool",      "sbyte",   "byte",       "short",   "ushort", "int",
                                        "uint",    "long",      "ulong",   "float",      "double",  "string", "enum",
                                        "Vector2", "Vector3",   "Vector4", "Quaternion", "Color",   "type",   "class",
                                        "struct",  "interface", "list",    "dictionary", "nullable"};
    return names[static_cast<std::size_t>(kind)];
}

TypeInfo::TypeInfo(Registry& registry, std::string fullName, TypeKind kind, std::optional<std::type_index> cppType)
    : registry_(&registry), fullName_(std::move(fullName)), kind_(kind), cppType_(cppType)
{}

namespace {
// The position of the '.' that ends the namespace, ignoring dots inside generic arguments.
std::size_t NamespaceEnd(const std::string& name)
{
    // In "List<Game.Spot>" the search runs backwards from the '<' at 4 and finds no dot, so Name()
    // is the whole text and Namespace() is empty. Without the limit the name would be cut to
    // "Spot>".
    std::size_t limit = name.find('<');
    std::size_t dot = name.rfind('.', limit == std::string::npos ? std::string::npos : limit);
    return dot;
}
} // namespace

std::string TypeInfo::Name() const
{
    std::size_t dot = NamespaceEnd(fullName_);
    return dot == std::string::npos ? fullName_ : fullName_.substr(dot + 1);
}

std::string TypeInfo::Namespace() const
{
    std::size_t dot = NamespaceEnd(fullName_);
    return dot == std::string::npos ? std::string() : fullName_.substr(0, dot);
}

bool TypeInfo::IsInteger() const
{
    // Relies on the integer kinds standing together in TypeKind, from Int8 to UInt64.
    return kind_ >= TypeKind::Int8 && kind_ <= TypeKind::UInt64;
}

bool TypeInfo::IsVector() const
{
    return kind_ == TypeKind::Vector2 || kind_ == TypeKind::Vector3 || kind_ == TypeKind::Vector4;
}

bool TypeInfo::IsValueType() const
{
    return IsPrimitive() || IsEnum() || IsVector() || kind_ == TypeKind::Quaternion || kind_ == TypeKind::Color ||
           kind_ == TypeKind::Struct || kind_ == TypeKind::Nullable;
}

bool TypeInfo::IsA(const TypeInfo& other) const
{
    if (this == &other || other.kind_ == TypeKind::Any)
        return true;
    for (const BaseLink& link : links_)
        if (link.type->IsA(other))
            return true;
    return false;
}

std::optional<std::int64_t> TypeInfo::EnumValueOf(std::string_view name) const
{
    for (const EnumEntry& e : enumEntries_)
        if (e.name == name)
            return e.value;
    return std::nullopt;
}

const std::string* TypeInfo::EnumNameOf(std::int64_t value) const
{
    // When two names share a value, the first declared wins. The pointer leads into enumEntries_,
    // so it does not outlast a change to that list.
    for (const EnumEntry& e : enumEntries_)
        if (e.value == value)
            return &e.name;
    return nullptr;
}

std::vector<const MemberInfo*> TypeInfo::AllMembers(MemberFilter filter) const
{
    std::vector<const MemberInfo*> out;
    // Interface members are left out, unlike in FindMember, and a base member stays in the list
    // even if a derived one has the same name.
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const MemberInfo* m : t->members_)
            if (m->Matches(filter))
                out.push_back(m);
    return out;
}

const MemberInfo* TypeInfo::FindMember(std::string_view name, MemberFilter filter) const
{
    // The filter is part of the match: an own member that fails it does not hide one of the same
    // name in a base.
    for (const MemberInfo* m : members_)
        if (m->Name() == name && m->Matches(filter))
            return m;
    for (const BaseLink& link : links_)
        if (const MemberInfo* m = link.type->FindMember(name, filter))
            return m;
    return nullptr;
}

bool TypeInfo::CanCreate() const
{
    if (creator_)
        return true;
    // The kinds refused here are those for which Create throws when no creator is set, so the two
    // switches must change together.
    switch (kind_) {
    case TypeKind::Any:
    case TypeKind::Type:
    case TypeKind::Class:
    case TypeKind::Struct:
    case TypeKind::Interface:
        return false;
    default:
        return true;
    }
}

Value TypeInfo::Create() const
{
    if (creator_)
        return creator_();
    switch (kind_) {
    case TypeKind::List:
        return Value::NewList(this);
    case TypeKind::Dictionary:
        return Value::NewDictionary(this);
    case TypeKind::String:
        return Value(std::string());
    case TypeKind::Nullable:
        return Value();
    case TypeKind::Interface:
        throw CreateError("Cannot create an instance of the interface " + fullName_);
    case TypeKind::Any:
    case TypeKind::Type:
    case TypeKind::Class:
    case TypeKind::Struct:
        // Both cases throw; the flag only picks the message.
        if (isAbstract_)
            throw CreateError("Cannot create an instance of the abstract class " + fullName_);
        throw CreateError("Cannot create an instance of " + fullName_ + ": it has no constructor without arguments");
    default:
        // Structs never get here, so DefaultValue calling Create for a struct cannot loop.
        return DefaultValue();
    }
}

Value TypeInfo::CreateWithParams(const ValueMap& params) const
{
    // Calling an empty std::function would raise std::bad_function_call instead of a CreateError.
    if (!paramsCreator_)
        throw CreateError("Cannot create an instance of " + fullName_ + ": it has no constructor taking parameters");
    return paramsCreator_(params);
}

Value TypeInfo::DefaultValue() const
{
    switch (kind_) {
    case TypeKind::Bool:
        return Value(false);
    case TypeKind::Int8:
        // The typed zeros keep each width distinct; a bare 0 would be an int for all of them.
        return Value(std::int8_t{0});
    case TypeKind::UInt8:
        return Value(std::uint8_t{0});
    case TypeKind::Int16:
        return Value(std::int16_t{0});
    case TypeKind::UInt16:
        return Value(std::uint16_t{0});
    case TypeKind::Int32:
        return Value(std::int32_t{0});
    case TypeKind::UInt32:
        return Value(std::uint32_t{0});
    case TypeKind::Int64:
        return Value(std::int64_t{0});
    case TypeKind::UInt64:
        return Value(std::uint64_t{0});
    case TypeKind::Float:
        return Value(0.0f);
    case TypeKind::Double:
        return Value(0.0);
    case TypeKind::Enum:
        // The value is 0 even if no entry has it, in which case EnumNameOf gives null for it.
        return Value(EnumValue{this, 0});
    case TypeKind::Vector2:
        return Value(glm::vec2(0.0f));
    case TypeKind::Vector3:
        return Value(glm::vec3(0.0f));
    case TypeKind::Vector4:
        return Value(glm::vec4(0.0f));
    case TypeKind::Quaternion: {
        glm::quat q;
        // All four parts are zero, which is not the identity rotation; that has w = 1.
        q.x = q.y = q.z = q.w = 0.0f;
        return Value(q);
    }
    case TypeKind::Color:
        return Value(Color(0, 0, 0, 0));
    case TypeKind::Struct:
        // Throws CreateError if the struct has no creator.
        return Create();
    default:
        // A string is absent here, whereas Create gives an empty text.
        return Value();
    }
}

void* TypeInfo::UpcastTo(void* p, std::type_index target) const
{
    if (!p)
        return nullptr;
    if (cppType_ && *cppType_ == target)
        return p;
    // Each step applies that link's own cast, because a base or interface part may lie at another
    // address than the whole object. A null result means this branch does not lead to target, and
    // the next link is tried.
    for (const BaseLink& link : links_)
        if (void* q = link.type->UpcastTo(link.upcast(p), target))
            return q;
    return nullptr;
}

void* TypeInfo::FromEngineObject(Object* object) const
{
    return object && fromEngineObject_ ? fromEngineObject_(object) : nullptr;
}

std::string TypeInfo::ObjectText(const void* object) const
{
    // A null object also gives the full name, so the hook is not called with null.
    return toString_ && object ? toString_(object) : fullName_;
}

Component* TypeInfo::AddComponentTo(SceneObject& owner) const
{
    return addComponent_ ? addComponent_(owner) : nullptr;
}

} // namespace Engine::Reflect
