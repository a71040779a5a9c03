/*
 * Finds types by name, follows dotted member paths through reflected values, and converts values
 * to a wanted type. The path methods read one member after another, each from the value before it.
 * SetProperty has GetObjectMemberInfo resolve the path, converts the new value to the member's
 * declared type and writes it. ConvertToType runs the shared ConversionSteps first, then its own
 * cases, and calls itself for the items of lists and dictionaries. Type lookups go through one
 * cache that lives as long as the process.
 */
#include "foundation/xml/ReflectionHelper.h"

#include <unordered_map>

#include <glm/ext/quaternion_float.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "foundation/xml/ConversionSteps.h"
#include "foundation/xml/CsvHelper.h"
#include "foundation/xml/StandardConversion.h"

namespace Corvane::Xml::Utils {

using Engine::Reflect::MemberFilter;
using Engine::Reflect::MemberInfo;
using Engine::Reflect::Registry;
using Engine::Reflect::TypeInfo;
using Engine::Reflect::TypeKind;
using Engine::Reflect::Value;
using Engine::Reflect::ValueTag;

namespace {

// The local static is built on the first call, so the cache is ready even for a caller that runs
// during static initialisation.
std::unordered_map<std::string, const TypeInfo*>& TypeCache()
{
    static std::unordered_map<std::string, const TypeInfo*> cache;
    return cache;
}

// Fills the cache with the short names and the five engine types once they are registered.
void PrefillCache()
{
    // May run several times: names already cached are kept, and names the registry does not know
    // yet are left out until a later call.
    auto& cache = TypeCache();
    Registry& registry = Registry::Instance();
    for (const std::string& name : ReflectionHelper::ShortNames())
        if (!cache.count(name))
            if (const TypeInfo* t = registry.Find(name))
                cache.emplace(name, t);
    // These go in under their full names, and emplace leaves an entry that is already there alone.
    for (const TypeInfo* t :
         {registry.Find(typeid(Engine::Transform)), registry.Find(typeid(Engine::SceneObject)),
          registry.Find(typeid(Engine::Color)), registry.Find(typeid(glm::vec3)), registry.Find(typeid(glm::quat))})
        if (t)
            cache.emplace(t->FullName(), t);
}

// Properties are tried before fields, so a property hides a field of the same name.
const MemberInfo* FindPublicMember(const TypeInfo& type, std::string_view name)
{
    constexpr MemberFilter base = MemberFilter::Public | MemberFilter::Instance | MemberFilter::Static;
    if (const MemberInfo* p = type.FindMember(name, base | MemberFilter::Properties))
        return p;
    return type.FindMember(name, base | MemberFilter::Fields);
}

// Same order as FindPublicMember, but the caller's flags decide what is visible; SetProperty
// reaches non-public members this way.
const MemberInfo* FindMember(const TypeInfo& type, std::string_view name, MemberFilter flags)
{
    if (const MemberInfo* p = type.FindMember(name, flags | MemberFilter::Properties))
        return p;
    return type.FindMember(name, flags | MemberFilter::Fields);
}

// Missing numbers become 0 and surplus ones are dropped: "1,2" as a Vector3 gives (1, 2, 0). A
// piece that is not a number throws, which ConvertToType turns into the type's default.
Value VectorFromText(const TypeInfo& type, const Value& value)
{
    std::vector<float> n = CsvHelper::GetFloats(ConversionSteps::TextOf(value));
    auto at = [&](std::size_t i) { return i < n.size() ? n[i] : 0.0f; };
    switch (type.Kind()) {
    case TypeKind::Vector2:
        return Value(glm::vec2(at(0), at(1)));
    case TypeKind::Vector3:
        return Value(glm::vec3(at(0), at(1), at(2)));
    // ConvertToType calls this for the three vector kinds only, so what remains here is Vector4.
    default:
        return Value(glm::vec4(at(0), at(1), at(2), at(3)));
    }
}

} // namespace

const std::vector<std::string>& ReflectionHelper::ShortNames()
{
    static const std::vector<std::string> names = {"float", "int",    "long",   "ulong",   "uint", "byte",  "sbyte",
                                                   "short", "ushort", "double", "decimal", "bool", "string"};
    return names;
}

const TypeInfo* ReflectionHelper::GetCustomType(std::string_view typeName)
{
    auto& cache = TypeCache();
    // The short names arrive with the engine's types; fill them in once they are there.
    if (!cache.count("string"))
        PrefillCache();
    std::string name(typeName);
    if (auto it = cache.find(name); it != cache.end())
        return it->second;
    const TypeInfo* type = Registry::Instance().Find(typeName);
    // A failed lookup is not cached, so a type registered later can still be found under the same
    // name.
    if (type)
        cache.emplace(std::move(name), type);
    return type;
}

// For "a.b" this reads a from obj and then b from the result. The answer is an empty value when a
// step meets null, a value without a type, or no readable public member of that name.
Value ReflectionHelper::GetProperty(const Value& obj, std::string_view propertyName)
{
    Value current = obj;
    std::string_view path = propertyName;
    for (;;) {
        if (current.IsNull())
            return Value();
        const TypeInfo* type = current.Type();
        if (!type)
            return Value();
        std::size_t dot = path.find('.');
        // Without a dot the length is npos, and substr then takes all that is left.
        std::string_view head = path.substr(0, dot);
        const MemberInfo* member = FindPublicMember(*type, head);
        if (!member || !member->CanRead())
            return Value();
        Value next = member->GetValue(current);
        if (dot == std::string_view::npos)
            return next;
        current = std::move(next);
        path = path.substr(dot + 1);
    }
}

// Cuts the path itself and asks GetProperty for one segment at a time, stopping at the first
// absent value or after the last segment.
Value ReflectionHelper::GetParameterValue(const Value& obj, std::string_view fullname)
{
    Value current = obj;
    std::size_t start = 0;
    for (;;) {
        std::size_t dot = fullname.find('.', start);
        // For "a.bc", start 0 and dot 1 give "a"; then start 2 with no further dot gives "bc".
        std::string_view segment = fullname.substr(start, dot == std::string_view::npos ? dot : dot - start);
        current = GetProperty(current, segment);
        if (current.IsAbsent() || dot == std::string_view::npos)
            return current;
        start = dot + 1;
    }
}

// Stops one step short of the value: for "a.b" it returns the value of a together with the member
// b, so the caller can write to b or ask for its type.
std::optional<ObjectMemberInfo> ReflectionHelper::GetObjectMemberInfo(const Value& obj, std::string_view propertyName,
                                                                      MemberFilter bindingFlags)
{
    Value current = obj;
    std::string_view path = propertyName;
    for (;;) {
        if (current.IsNull())
            return std::nullopt;
        const TypeInfo* type = current.Type();
        if (!type)
            return std::nullopt;
        std::size_t dot = path.find('.');
        std::string_view head = path.substr(0, dot);
        const MemberInfo* member = FindMember(*type, head, bindingFlags);
        if (!member)
            return std::nullopt;
        // Returned before the CanRead test, so only the members on the way must be readable; the
        // last one may be write-only.
        if (dot == std::string_view::npos)
            return ObjectMemberInfo(current, member);
        if (!member->CanRead())
            return std::nullopt;
        current = member->GetValue(current);
        path = path.substr(dot + 1);
    }
}

void ReflectionHelper::SetProperty(const Value& obj, std::string_view propertyName, const Value& value)
{
    auto target = GetObjectMemberInfo(obj, propertyName,
                                      MemberFilter::Public | MemberFilter::NonPublic | MemberFilter::Instance |
                                          MemberFilter::Static);
    // A path that cannot be resolved is ignored without an error.
    if (!target)
        return;
    const TypeInfo* declared = target->MemberInfo->DeclaredType();
    // A member without a declared type receives the value unconverted. An exception from the
    // conversion leaves the member unwritten and reaches the caller.
    target->MemberInfo->SetValue(target->Obj, declared ? ConvertToType(declared, value) : value);
}

// In order: an absent value gives the default; a value of the type (or derived) is itself; the
// text type takes the text form; then the standard conversion (a wrong form throws); a primitive
// target tries again with the value's text form; the rest gives the default on any failure:
// enumerations by name, vectors from number lists (missing numbers are 0), types by name, lists
// item by item (a text is a comma-separated list), dictionaries entry by entry.
Value ReflectionHelper::ConvertToType(const TypeInfo* type, const Value& value)
{
    // This also settles a null type, which makes the dereferences of type below valid.
    if (auto done = ConversionSteps::Leading(type, value))
        return *done;
    // Kept outside the try block, so a text of the wrong form reaches the caller as an exception
    // and does not become a default. The retry for primitives carries a text, and Standard answers
    // a text without another retry, so the recursion ends after one more call.
    if (auto standard = ConversionSteps::Standard(*type, value, &ReflectionHelper::ConvertToType))
        return *standard;
    try {
        switch (type->Kind()) {
        case TypeKind::Enum: {
            if (value.IsString())
                if (auto v = StandardConversion::ParseEnum(*type, *value.GetIf<std::string>()))
                    return Value(Engine::Reflect::EnumValue{type, *v});
            // Reached by values that are not text and by texts ParseEnum does not accept. A number
            // is taken as it is, with no check here that the enumeration has a name for it.
            std::int64_t n = 0;
            if (value.GetSigned(n))
                return Value(Engine::Reflect::EnumValue{type, n});
            break;
        }
        case TypeKind::Vector2:
        case TypeKind::Vector3:
        case TypeKind::Vector4:
            return VectorFromText(*type, value);
        case TypeKind::Type:
            // An unknown type name leaves the switch and ends at the default below.
            if (const TypeInfo* t = GetCustomType(ConversionSteps::TextOf(value)))
                return Value(t);
            break;
        case TypeKind::List:
            // Each item goes through ConvertToType again, so a list of lists converts level by
            // level. An item that throws gives up the whole list, and the caller gets the default.
            if (auto list = ConversionSteps::ToList(*type, value, &ReflectionHelper::ConvertToType))
                return *list;
            break;
        case TypeKind::Dictionary:
            // As with lists, one key or value that throws discards the whole dictionary.
            if (auto dict = ConversionSteps::ToDictionary(*type, value, &ReflectionHelper::ConvertToType))
                return *dict;
            break;
        default:
            break;
        }
    } catch (const std::exception&) {
    }
    return GetDefaultValue(type);
}

Value ReflectionHelper::GetDefaultValue(const TypeInfo* type)
{
    // Here a null type gives an empty value, whereas ConvertToType hands the value back unchanged.
    if (!type)
        return Value();
    return type->DefaultValue();
}

std::vector<std::string> ReflectionHelper::GetPropertiesNames(const Value& obj)
{
    std::vector<std::string> names;
    const TypeInfo* type = obj.IsNull() ? nullptr : obj.Type();
    if (!type)
        return names;
    // Two passes put all properties ahead of all fields in the result.
    for (auto kinds : {MemberFilter::Properties, MemberFilter::Fields})
        for (const MemberInfo* m :
             type->AllMembers(MemberFilter::Public | MemberFilter::Instance | MemberFilter::Static | kinds))
            names.push_back(m->Name());
    return names;
}

// Sees public members only, so a non-public member that SetProperty can write gives null here, as
// does a path that cannot be resolved.
const TypeInfo* ReflectionHelper::GetPropertyType(const Value& obj, std::string_view propertyName)
{
    auto target =
        GetObjectMemberInfo(obj, propertyName, MemberFilter::Public | MemberFilter::Instance | MemberFilter::Static);
    return target ? target->MemberInfo->DeclaredType() : nullptr;
}

bool ReflectionHelper::IsSubclassOfRawGeneric(const TypeInfo* generic, const TypeInfo* toCheck)
{
    // The walk starts at toCheck itself, so a type counts as a subclass of itself. It stops at a
    // type of kind Any before comparing, so asking for such a type as generic gives false.
    for (const TypeInfo* t = toCheck; t && t->Kind() != TypeKind::Any; t = t->Base())
        if (t == generic)
            return true;
    return false;
}

} // namespace Corvane::Xml::Utils
