/*
 * Fills a registry with the types that the rest of the reflection code looks up by name or by C++
 * type. RegisterTypes works from the simple to the composed: built-in kinds first, then
 * enumerations, then the engine classes with each base ahead of the classes derived from it, and
 * finally the asset and interface types. The names given here are the spellings that text
 * conversion and type lookup work with. Properties are described by a getter and, where writing is
 * allowed, a setter.
 */
#include "engine/reflect/EngineTypes.h"

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetTypes.h"
#include "engine/data/ContentAnnotations.h"
#include "engine/log/Debug.h"
#include "engine/reflect/Registry.h"
#include "engine/tween/Ease.h"
#include "engine/ui/UIComponentTypes.h"

namespace Engine {

using namespace Reflect;

void RegisterTypes(Registry& r)
{
    r.RegisterBuiltin("bool", TypeKind::Bool, typeid(bool));
    r.RegisterBuiltin("sbyte", TypeKind::Int8, typeid(std::int8_t));
    r.RegisterBuiltin("byte", TypeKind::UInt8, typeid(std::uint8_t));
    r.RegisterBuiltin("short", TypeKind::Int16, typeid(std::int16_t));
    r.RegisterBuiltin("ushort", TypeKind::UInt16, typeid(std::uint16_t));
    r.RegisterBuiltin("int", TypeKind::Int32, typeid(std::int32_t));
    r.RegisterBuiltin("uint", TypeKind::UInt32, typeid(std::uint32_t));
    // The references to long, ulong and double are kept because further C++ types or names are
    // attached to these same entries below.
    const TypeInfo& longType = r.RegisterBuiltin("long", TypeKind::Int64, typeid(std::int64_t));
    const TypeInfo& ulongType = r.RegisterBuiltin("ulong", TypeKind::UInt64, typeid(std::uint64_t));
    r.RegisterBuiltin("float", TypeKind::Float, typeid(float));
    const TypeInfo& doubleType = r.RegisterBuiltin("double", TypeKind::Double, typeid(double));
    // "decimal" is only another name for double, so it has binary floating-point precision and
    // cannot hold a fraction such as 0.1 exactly.
    r.AddAlias("decimal", doubleType);
    r.RegisterBuiltin("string", TypeKind::String, typeid(std::string));
    // The Any kind makes "object" accept every value that is not absent, without conversion
    // (Convert::IsInstanceOf).
    r.RegisterBuiltin("object", TypeKind::Any, typeid(Value));
    r.RegisterBuiltin("Engine.Type", TypeKind::Type, typeid(const TypeInfo*));
    r.RegisterBuiltin("Engine.Vector2", TypeKind::Vector2, typeid(glm::vec2));
    r.RegisterBuiltin("Engine.Vector3", TypeKind::Vector3, typeid(glm::vec3));
    r.RegisterBuiltin("Engine.Vector4", TypeKind::Vector4, typeid(glm::vec4));
    r.RegisterBuiltin("Engine.Quaternion", TypeKind::Quaternion, typeid(glm::quat));
    r.RegisterBuiltin("Engine.Color", TypeKind::Color, typeid(Color));
    // The other spellings of the 64-bit integers read as the same types.
    if constexpr (!std::is_same_v<long long, std::int64_t>)
        r.MapCppType(typeid(long long), longType);
    // Where std::uint64_t is unsigned long, as on 64-bit Linux, unsigned long long is a distinct
    // type with its own typeid and needs this mapping. Where the two are the same type, the
    // registration above already covers it.
    if constexpr (!std::is_same_v<unsigned long long, std::uint64_t>)
        r.MapCppType(typeid(unsigned long long), ulongType);

    // The strings are what Convert::ParseEnum matches, so renaming one changes which texts can be
    // read.
    r.RegisterEnum<LogType>("Engine.LogType", {{"Error", LogType::Error},
                                               {"Assert", LogType::Assert},
                                               {"Warning", LogType::Warning},
                                               {"Log", LogType::Log},
                                               {"Exception", LogType::Exception},
                                               {"Debug", LogType::Debug}});

    // The names come from Easing itself, so an ease added to Easing::All needs no change here.
    std::vector<std::pair<std::string, Ease>> eases;
    for (Ease ease : Easing::All())
        eases.emplace_back(Easing::Name(ease), ease);
    r.RegisterEnum<Ease>("Engine.Ease", eases);

    r.Register<Object>("Engine.Object", [](ClassBuilder<Object>& b) {
        // Files give an object's name with the object, not with each component.
        b.Property("name", &Object::name, &Object::SetName).Annotate(Data::NotSaved{});
    });
    r.Register<SceneObject>("Engine.SceneObject", [](ClassBuilder<SceneObject>& b) {
        b.Base<Object>();
        b.Property("tag", &SceneObject::tag, &SceneObject::SetTag);
        b.Property("layer", &SceneObject::layer, &SceneObject::SetLayer);
        // These three have no setter: they can be read through reflection but not assigned, unlike
        // tag and layer above.
        b.Property("activeSelf", &SceneObject::activeSelf);
        b.Property("activeInHierarchy", &SceneObject::activeInHierarchy);
        b.Property("transform", &SceneObject::transform);
    });
    // All the properties here are given with a getter alone. The tag is written through the
    // SceneObject property instead.
    r.Register<Component>("Engine.Component", [](ClassBuilder<Component>& b) {
        b.Base<Object>();
        b.Property("gameObject", &Component::gameObject);
        b.Property("transform", &Component::transform);
        b.Property("tag", &Component::tag);
    });
    r.Register<Behaviour>("Engine.Behaviour", [](ClassBuilder<Behaviour>& b) {
        b.Base<Component>();
        b.Property("enabled", &Behaviour::enabled, &Behaviour::SetEnabled);
        // Read-only, unlike enabled, which is the part a caller can switch.
        b.Property("isActiveAndEnabled", &Behaviour::isActiveAndEnabled);
    });
    r.Register<Transform>("Engine.Transform", [](ClassBuilder<Transform>& b) {
        b.Base<Component>();
        // Of the transform's writable properties, only localPosition, localRotation and localScale
        // go without the NotSaved mark. The world position and rotation and both Euler forms
        // express the same placement in another way, so saving them too would store it twice. A
        // new property of that sort needs the same mark.
        b.Property("position", &Transform::position, &Transform::SetPosition).Annotate(Data::NotSaved{});
        b.Property("localPosition", &Transform::localPosition, &Transform::SetLocalPosition);
        b.Property("rotation", &Transform::rotation, &Transform::SetRotation).Annotate(Data::NotSaved{});
        b.Property("localRotation", &Transform::localRotation, &Transform::SetLocalRotation);
        b.Property("eulerAngles", &Transform::eulerAngles, &Transform::SetEulerAngles).Annotate(Data::NotSaved{});
        b.Property("localEulerAngles", &Transform::localEulerAngles, &Transform::SetLocalEulerAngles)
            .Annotate(Data::NotSaved{});
        b.Property("localScale", &Transform::localScale, &Transform::SetLocalScale);
        b.Property("lossyScale", &Transform::lossyScale);
        // The lambda gives the setter the plain form of an object and one value, calling SetParent
        // with the new parent alone.
        b.Property("parent", &Transform::parent, [](Transform& t, Transform* parent) {
             t.SetParent(parent);
         }).Annotate(Data::NotSaved{});
        b.Property("childCount", &Transform::childCount);
    });
    // These come last, when the built-in kinds, the enumerations and the engine base classes are
    // already in the registry for them to refer to.
    Data::RegisterAssetTypes(r);
    UI::RegisterTypes(r);
}

} // namespace Engine
