#pragma once
// The run-time description of one type: kind, names, bases, members, creation.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/reflect/Annotation.h"
#include "engine/reflect/BuiltinKinds.h"
#include "engine/reflect/MemberInfo.h"
#include "engine/reflect/Value.h"

namespace Engine {
class Component;
class SceneObject;
} // namespace Engine

namespace Engine::Reflect {

class Registry;

enum class TypeKind : std::uint8_t
{
    Any, // the universal object type: every value is one
    ENGINE_REFLECT_BUILTIN_KINDS(ENGINE_REFLECT_KIND_NAME) Class,
    Struct, // a class with value semantics: its default value is a new instance
    Interface,
    List,
    Dictionary,
    Nullable,
};

const char* TypeKindName(TypeKind kind);

struct EnumEntry
{
    std::string name;
    std::int64_t value;
};

class TypeInfo
{
public:
    using Creator = std::function<Value()>;
    using ParamsCreator = std::function<Value(const ValueMap&)>;

    TypeInfo(Registry& registry, std::string fullName, TypeKind kind, std::optional<std::type_index> cppType);
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;

    // "Corvane.Tasks.IncludeSubTask"; built-in kinds by their short names ("int", "string").
    const std::string& FullName() const { return fullName_; }
    // The part after the last '.' ("IncludeSubTask"), and the part before it ("Corvane.Tasks").
    std::string Name() const;
    std::string Namespace() const;
    const std::vector<std::string>& Aliases() const { return aliases_; }
    TypeKind Kind() const { return kind_; }
    const std::optional<std::type_index>& CppType() const { return cppType_; }
    Registry& registry() const { return *registry_; }

    bool IsBool() const { return kind_ == TypeKind::Bool; }
    bool IsInteger() const;
    bool IsFloatingPoint() const { return kind_ == TypeKind::Float || kind_ == TypeKind::Double; }
    bool IsNumeric() const { return IsInteger() || IsFloatingPoint(); }
    // Bool, the integer widths and the floating-point types.
    bool IsPrimitive() const { return IsBool() || IsNumeric(); }
    bool IsString() const { return kind_ == TypeKind::String; }
    bool IsEnum() const { return kind_ == TypeKind::Enum; }
    bool IsVector() const;
    bool IsList() const { return kind_ == TypeKind::List; }
    bool IsDictionary() const { return kind_ == TypeKind::Dictionary; }
    bool IsNullable() const { return kind_ == TypeKind::Nullable; }
    bool IsInterface() const { return kind_ == TypeKind::Interface; }
    bool IsClass() const { return kind_ == TypeKind::Class || kind_ == TypeKind::Struct; }
    bool IsAbstract() const { return isAbstract_ || kind_ == TypeKind::Interface; }
    // Primitives, enums, vectors, quaternion, colour, structs and nullables.
    bool IsValueType() const;

    // The base class, or null.
    const TypeInfo* Base() const { return base_; }
    const std::vector<const TypeInfo*>& Interfaces() const { return interfaces_; }
    // This type, or derived from or implementing other (directly or through bases); everything is Any.
    bool IsA(const TypeInfo& other) const;

    // List item type, nullable's underlying type; null otherwise.
    const TypeInfo* ItemType() const { return item_; }
    const TypeInfo* UnderlyingType() const { return kind_ == TypeKind::Nullable ? item_ : nullptr; }
    const TypeInfo* KeyType() const { return key_; }
    const TypeInfo* ValueType() const { return kind_ == TypeKind::Dictionary ? item_ : nullptr; }

    // Enumeration names and values, in declaration order.
    const std::vector<EnumEntry>& EnumEntries() const { return enumEntries_; }
    std::optional<std::int64_t> EnumValueOf(std::string_view name) const;
    const std::string* EnumNameOf(std::int64_t value) const;

    // The type's own members, in declaration order.
    const std::vector<const MemberInfo*>& Members() const { return members_; }
    // Own members first, then each base's, each group in declaration order.
    std::vector<const MemberInfo*> AllMembers(MemberFilter filter = MemberFilter::All) const;
    // The first member of that exact name passing the filter, searching own members, then bases.
    const MemberInfo* FindMember(std::string_view name, MemberFilter filter = MemberFilter::All) const;

    const AnnotationSet& Annotations() const { return annotations_; }

    bool CanCreate() const;
    // Create() makes a new object of the C++ type with its default constructor (no factory of its own).
    bool CreatesByDefault() const { return createsByDefault_; }
    // A new instance: a shared object for classes, an empty list or dictionary, the zero value of a
    // value kind, an empty text. Raises CreateError when the type cannot be created without arguments.
    Value Create() const;
    bool CanCreateWithParams() const { return static_cast<bool>(paramsCreator_); }
    // A new instance made from a parameter record; CreateError when the type has no such constructor.
    Value CreateWithParams(const ValueMap& params) const;
    // Zero value of a value kind (a struct: a new instance), absent for reference kinds and nullables.
    Value DefaultValue() const;

    // p (an object of this type's C++ type) seen as the C++ type target through registered bases, or null.
    void* UpcastTo(void* p, std::type_index target) const;
    // The object behind an engine object as this type's C++ type, or null when it is not one.
    void* FromEngineObject(Object* object) const;
    // The text form of an object of this type: its ToString() when the class has one, else the full name.
    std::string ObjectText(const void* object) const;

    // Components: a concrete component class registered by name can be added to a scene object from
    // data (a transform type replaces the object's transform).
    bool CanAddComponent() const { return addComponent_ != nullptr; }
    // The new component, waking as AddComponent would; null when the type is no concrete component.
    Component* AddComponentTo(SceneObject& owner) const;

private:
    friend class Registry;
    template <typename T> friend class ClassBuilder;

    struct BaseLink
    {
        const TypeInfo* type;
        void* (*upcast)(void*);
    };

    Registry* registry_;
    std::string fullName_;
    TypeKind kind_;
    std::optional<std::type_index> cppType_;
    std::vector<std::string> aliases_;
    bool isAbstract_ = false;
    const TypeInfo* base_ = nullptr;
    std::vector<const TypeInfo*> interfaces_;
    std::vector<BaseLink> links_; // base then interfaces, with their upcasts
    const TypeInfo* item_ = nullptr;
    const TypeInfo* key_ = nullptr;
    std::vector<EnumEntry> enumEntries_;
    std::vector<std::unique_ptr<MemberInfo>> ownedMembers_;
    std::vector<const MemberInfo*> members_;
    AnnotationSet annotations_;
    Creator creator_;
    bool createsByDefault_ = false;
    ParamsCreator paramsCreator_;
    void* (*fromEngineObject_)(Object*) = nullptr;
    std::string (*toString_)(const void*) = nullptr;
    Component* (*addComponent_)(SceneObject&) = nullptr;
};

} // namespace Engine::Reflect
