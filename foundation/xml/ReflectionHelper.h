#pragma once
// Types by name, members by dotted paths, and values converted from configuration text,
// over the engine's type registry.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/Registry.h"

namespace Corvane::Xml::Utils {

// The object that holds a member, and the member.
struct ObjectMemberInfo
{
    ObjectMemberInfo(Engine::Reflect::Value obj, const Engine::Reflect::MemberInfo* memberInfo)
        : Obj(std::move(obj)), MemberInfo(memberInfo)
    {}
    Engine::Reflect::Value Obj;
    const Engine::Reflect::MemberInfo* MemberInfo;
};

class ReflectionHelper
{
public:
    // The short names every lookup knows ("int", "float", "string", ...).
    static const std::vector<std::string>& ShortNames();

    // By the cache (short names, engine types, names found before), then the registry; null when
    // unknown (and nothing is cached).
    static const Engine::Reflect::TypeInfo* GetCustomType(std::string_view typeName);

    // Applies GetProperty to every '.'-separated segment in turn; absent at the first absent value.
    static Engine::Reflect::Value GetParameterValue(const Engine::Reflect::Value& obj, std::string_view fullname);
    // The value of a public member, or of a dotted path of them; absent when a member is missing.
    static Engine::Reflect::Value GetProperty(const Engine::Reflect::Value& obj, std::string_view propertyName);
    // The holder and the member at the end of a dotted path, looked up with the filter.
    static std::optional<ObjectMemberInfo> GetObjectMemberInfo(const Engine::Reflect::Value& obj,
                                                               std::string_view propertyName,
                                                               Engine::Reflect::MemberFilter bindingFlags);
    // Writes a member of any visibility at a dotted path after converting the value to its type;
    // a missing member is ignored, a read-only one throws Engine::Reflect::MemberError.
    static void SetProperty(const Engine::Reflect::Value& obj, std::string_view propertyName,
                            const Engine::Reflect::Value& value);

    // The value as the type: see the conversion rules in the source.
    static Engine::Reflect::Value ConvertToType(const Engine::Reflect::TypeInfo* type,
                                                const Engine::Reflect::Value& value);
    template <typename T> static T ConvertTo(const Engine::Reflect::Value& value)
    {
        return ConvertToType(Engine::Reflect::Registry::Instance().TypeOf<T>(), value).template As<T>();
    }
    // A new zero value for a value type, absent for any other type.
    static Engine::Reflect::Value GetDefaultValue(const Engine::Reflect::TypeInfo* type);

    // Public properties, then public fields, of the object's run-time type.
    static std::vector<std::string> GetPropertiesNames(const Engine::Reflect::Value& obj);
    // The declared type of the member at a dotted path, or null.
    static const Engine::Reflect::TypeInfo* GetPropertyType(const Engine::Reflect::Value& obj,
                                                            std::string_view propertyName);
    // True when toCheck or one of its bases (short of the root object type) is generic.
    static bool IsSubclassOfRawGeneric(const Engine::Reflect::TypeInfo* generic,
                                       const Engine::Reflect::TypeInfo* toCheck);
};

} // namespace Corvane::Xml::Utils
