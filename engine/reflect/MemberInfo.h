#pragma once
// A field or property of a registered type, read and written through Values.
#include <cstdint>
#include <functional>
#include <string>
#include <typeindex>

#include "engine/core/Arena.h"
#include "engine/reflect/Annotation.h"
#include "engine/reflect/Value.h"

namespace Engine::Reflect {

class Registry;
class TypeInfo;

enum class MemberKind : std::uint8_t
{
    Field,
    Property,
};

enum class Visibility : std::uint8_t
{
    Public,
    Protected,
    Private,
};

// Selects members in lookups; combine with |.
enum class MemberFilter : std::uint8_t
{
    Public = 1,
    NonPublic = 2,
    Instance = 4,
    Static = 8,
    Fields = 16,
    Properties = 32,
    AnyVisibility = Public | NonPublic,
    All = Public | NonPublic | Instance | Static | Fields | Properties,
    PublicInstance = Public | Instance | Fields | Properties,
};

constexpr MemberFilter operator|(MemberFilter a, MemberFilter b)
{
    return static_cast<MemberFilter>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool HasAny(MemberFilter set, MemberFilter bits)
{
    return (static_cast<std::uint8_t>(set) & static_cast<std::uint8_t>(bits)) != 0;
}

class MemberInfo
{
public:
    using Getter = std::function<Value(void* self)>;
    using Setter = std::function<void(void* self, const Value& value)>;
    using Adder = std::function<void(void* self, const Value& item)>;
    // Where a data member lives in its object.
    using Address = std::function<void*(void* self)>;
    using TypeResolver = const TypeInfo* (*)(Registry*);

    MemberInfo(const TypeInfo& declaringType, std::string name, MemberKind kind, bool isStatic,
               TypeResolver declaredType, Getter getter, Setter setter, Adder adder = {});

    const std::string& Name() const { return name_; }
    MemberKind Kind() const { return kind_; }
    bool IsField() const { return kind_ == MemberKind::Field; }
    bool IsProperty() const { return kind_ == MemberKind::Property; }
    Visibility GetVisibility() const { return visibility_; }
    bool IsPublic() const { return visibility_ == Visibility::Public; }
    bool IsStatic() const { return isStatic_; }
    // The type that declares the member.
    const TypeInfo& DeclaringType() const { return *declaringType_; }
    // The member's declared type, or null when that C++ type is not registered.
    const TypeInfo* DeclaredType() const;
    bool CanRead() const { return static_cast<bool>(getter_); }
    bool CanWrite() const { return static_cast<bool>(setter_); }
    const AnnotationSet& Annotations() const { return annotations_; }
    // Whether the member passes a lookup filter.
    bool Matches(MemberFilter filter) const;

    // Reads the member of target (an object of the declaring type or derived; ignored when static).
    Value GetValue(const Value& target) const;
    // Writes the member; the value must read as the member's C++ type (Value::As rules).
    // A read-only member raises MemberError.
    void SetValue(const Value& target, const Value& value) const;
    // Appends an item to a list member in place (reads, appends and writes back when the member has
    // no direct append).
    void AddItem(const Value& target, const Value& item) const;

    // A writable instance data member's C++ type (typeid(void) for any other member), for readers
    // that write known types in place (engine/reflect/TextSetter.h).
    std::type_index FieldType() const { return fieldType_; }
    // Whether the field's C++ type can read as null (optional, pointers, Value); false for the rest.
    bool FieldMayBeNull() const { return fieldMayBeNull_; }
    // The member inside target, as FieldType(); the same errors as SetValue for a wrong target, null
    // when the member is no writable instance field.
    void* FieldAddress(const Value& target) const;
    // The same inside an object already seen as the declaring type's C++ type.
    void* FieldAt(void* self) const { return address_ ? address_(self) : nullptr; }

    // For a field holding std::shared_ptr<E>, or a std::vector of them, where E is a class made with its default
    // constructor: puts a new E in the field (appended to the list; in the pointer only when it is empty) and
    // gives it as E, or null when the pointer was not empty. Null for any other member. With an arena, the new E
    // and its count are made in it (and hold it); on the heap without one.
    using Emplacer = void* (*)(void* field, Arena* arena);
    Emplacer ObjectEmplacer() const { return emplacer_; }
    // E's C++ type for such a member, typeid(void) for any other.
    std::type_index EmplacedType() const { return emplacedType_; }

private:
    template <typename T> friend class ClassBuilder;
    friend class MemberBuilder;
    void* Self(const Value& target) const;

    const TypeInfo* declaringType_;
    std::string name_;
    MemberKind kind_;
    bool isStatic_;
    Visibility visibility_ = Visibility::Public;
    TypeResolver declaredType_;
    mutable const TypeInfo* declaredTypeCache_ = nullptr;
    Getter getter_;
    Setter setter_;
    Adder adder_;
    Address address_;
    std::type_index fieldType_ = typeid(void);
    bool fieldMayBeNull_ = true;
    Emplacer emplacer_ = nullptr;
    std::type_index emplacedType_ = typeid(void);
    AnnotationSet annotations_;
};

} // namespace Engine::Reflect
