#pragma once
// A dynamically typed value: what members read and write and conversions produce.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include <glm/ext/quaternion_float.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/reflect/BuiltinKinds.h"
#include "engine/reflect/ReflectError.h"

namespace Engine::Reflect {

class Registry;
class TypeInfo;
class Value;
struct ListValue;
struct DictValue;
class ValueMap;

// A value of a registered enumeration.
struct EnumValue
{
    const TypeInfo* type = nullptr;
    std::int64_t value = 0;
    friend bool operator==(const EnumValue& a, const EnumValue& b) { return a.value == b.value && a.type == b.type; }
};

// A shared object of a class type. `ptr` points at the object as `cppType`; `type` is that type's
// registration (null when the C++ type is not registered).
struct ObjectRef
{
    std::shared_ptr<void> ptr;
    const TypeInfo* type = nullptr;
    std::type_index cppType = typeid(void);

    // The object seen as the C++ type `target` (itself or a registered base), or null.
    void* CastTo(std::type_index target) const;
    friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.ptr.get() == b.ptr.get(); }
};

// A weak handle to an engine object: reads as null once the object is destroyed.
struct EngineRef
{
    Ref<Object> object;
    friend bool operator==(const EngineRef& a, const EngineRef& b) { return a.object.get() == b.object.get(); }
};

// Which alternative a Value holds, in storage order.
enum class ValueTag : std::uint8_t
{
    Absent,
    ENGINE_REFLECT_BUILTIN_KINDS(ENGINE_REFLECT_KIND_NAME) Object,
    EngineObject,
    List,
    Dictionary,
};

namespace detail {
// Type lookups used by the conversion templates; `registry` null means Registry::Instance().
const TypeInfo* FindCppType(Registry* registry, std::type_index type);
const TypeInfo* ListTypeOf(Registry* registry, const TypeInfo* item);
const TypeInfo* DictionaryTypeOf(Registry* registry, const TypeInfo* key, const TypeInfo* value);
const TypeInfo* NullableTypeOf(Registry* registry, const TypeInfo* underlying);
[[noreturn]] void ThrowCast(const Value& value, std::type_index target);
[[noreturn]] void ThrowOverflow(const Value& value, std::type_index target);

template <typename T> struct IsVector : std::false_type
{};
template <typename T, typename A> struct IsVector<std::vector<T, A>> : std::true_type
{};
template <typename T> struct IsOptional : std::false_type
{};
template <typename T> struct IsOptional<std::optional<T>> : std::true_type
{};
template <typename T> struct IsSharedPtr : std::false_type
{};
template <typename T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type
{};
template <typename T> struct IsRef : std::false_type
{};
template <typename T> struct IsRef<Ref<T>> : std::true_type
{};
template <typename T> struct IsMap : std::false_type
{};
template <typename K, typename V, typename C, typename A> struct IsMap<std::map<K, V, C, A>> : std::true_type
{};
template <typename K, typename V, typename H, typename E, typename A>
struct IsMap<std::unordered_map<K, V, H, E, A>> : std::true_type
{};

// The fixed-width integer that stores an integer type: same size and signedness.
template <typename T>
using FixedWidthInteger =
    std::conditional_t<std::is_signed_v<T>,
                       std::tuple_element_t<sizeof(T) == 1   ? 0
                                            : sizeof(T) == 2 ? 1
                                            : sizeof(T) == 4 ? 2
                                                             : 3,
                                            std::tuple<std::int8_t, std::int16_t, std::int32_t, std::int64_t>>,
                       std::tuple_element_t<sizeof(T) == 1   ? 0
                                            : sizeof(T) == 2 ? 1
                                            : sizeof(T) == 4 ? 2
                                                             : 3,
                                            std::tuple<std::uint8_t, std::uint16_t, std::uint32_t, std::uint64_t>>>;

// The registered type that describes the C++ type T (containers made on demand), or null.
template <typename T> const TypeInfo* TypeOf(Registry* registry);
} // namespace detail

class Value
{
public:
    using List = std::shared_ptr<ListValue>;
    using Dict = std::shared_ptr<DictValue>;
    // In the order of ValueTag.
    using Storage = std::variant<std::monostate, ENGINE_REFLECT_BUILTIN_KINDS(ENGINE_REFLECT_KIND_TYPE) ObjectRef,
                                 EngineRef, List, Dict>;

    Value() = default;
    Value(std::nullptr_t) {}
    template <typename T>
    requires std::is_arithmetic_v<T> Value(T x) { SetArithmetic(x); }
    Value(const char* s) : v_(std::string(s ? s : "")) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(const glm::vec2& x) : v_(x) {}
    Value(const glm::vec3& x) : v_(x) {}
    Value(const glm::vec4& x) : v_(x) {}
    Value(const glm::quat& x) : v_(x) {}
    Value(const Color& x) : v_(x) {}
    Value(const TypeInfo* type) : v_(type) {}
    Value(EnumValue x) : v_(x) {}
    Value(ObjectRef x) : v_(std::move(x)) {}
    Value(EngineRef x) : v_(std::move(x)) {}
    Value(List x) : v_(std::move(x)) {}
    Value(Dict x) : v_(std::move(x)) {}

    // Wraps any supported C++ value: arithmetic, text, enums, glm, Color, std::vector, std::map and
    // std::unordered_map, std::optional, std::shared_ptr to a class, engine object pointers and Refs.
    template <typename T> static Value From(T&& x);
    // Wraps an object that the caller keeps alive, without taking ownership.
    template <typename T> static Value Borrow(T& object);
    // A new empty list or dictionary of the given registered type (null type allowed).
    static Value NewList(const TypeInfo* listType);
    static Value NewDictionary(const TypeInfo* dictionaryType);

    // Reads the value as T. Integers convert between widths with a range check (OverflowError),
    // numbers to floating point, lists and dictionaries element by element, objects to a registered
    // base; anything else raises InvalidCastError.
    template <typename T> T As() const;
    // The stored alternative itself, or null.
    template <typename A> const A* GetIf() const { return std::get_if<A>(&v_); }

    ValueTag Tag() const { return static_cast<ValueTag>(v_.index()); }
    const Storage& storage() const { return v_; }
    bool IsAbsent() const { return v_.index() == 0; }
    // Absent, a null object, or an engine object that has been destroyed.
    bool IsNull() const;
    bool IsNumber() const;
    bool IsInteger() const;
    bool IsString() const { return Tag() == ValueTag::String; }

    ListValue* AsList() const;
    DictValue* AsDictionary() const;
    const ObjectRef* AsObject() const { return GetIf<ObjectRef>(); }
    // The engine object, or null when absent, of another kind or destroyed.
    Object* AsEngineObject() const;

    // The run-time type of the value, from Registry::Instance() for built-in kinds; null when absent.
    const TypeInfo* Type() const;
    // The culture-independent text form: "True"/"False", shortest round-trip numbers, enum names,
    // "(x, y, z)" vectors and quaternions, "RGBA(r, g, b, a)", a type's full name, "[a, b]" lists,
    // "{k=v, k2=v2}" dictionaries; an empty text when absent.
    std::string ToString() const;

    // Equal kinds and contents; objects compare by identity, lists and dictionaries by items.
    friend bool operator==(const Value& a, const Value& b);

    // Checked integer reads shared by the conversion templates.
    bool GetSigned(std::int64_t& out) const;
    bool GetUnsigned(std::uint64_t& out) const;
    bool GetFloating(double& out) const;

private:
    template <typename T> void SetArithmetic(T x)
    {
        if constexpr (std::is_same_v<T, bool>)
            v_ = x;
        else if constexpr (std::is_floating_point_v<T>)
            v_ = static_cast<std::conditional_t<sizeof(T) <= sizeof(float), float, double>>(x);
        else
            v_ = static_cast<detail::FixedWidthInteger<T>>(x);
    }

    Storage v_;
};

// A list value; shared between the Values that hold it.
struct ListValue
{
    const TypeInfo* type = nullptr; // the list type ("List<int>"), null when unknown
    std::vector<Value> items;

    void Add(Value item) { items.push_back(std::move(item)); }
    std::size_t size() const { return items.size(); }
};

// A dictionary value in insertion order; shared between the Values that hold it.
struct DictValue
{
    const TypeInfo* type = nullptr; // the dictionary type, null when unknown
    std::vector<std::pair<Value, Value>> entries;

    const Value* Find(const Value& key) const;
    // Adds a new key; raises ReflectError when the key is already there.
    void Add(Value key, Value value);
    // Adds or replaces.
    void Set(Value key, Value value);
    std::size_t size() const { return entries.size(); }
};

// An ordered name-to-value record (parameters, constructor arguments).
class ValueMap
{
public:
    using Entry = std::pair<std::string, Value>;

    ValueMap() = default;
    // A repeated name replaces the earlier value in its place.
    ValueMap(std::initializer_list<Entry> entries);

    void Set(std::string name, Value value);
    const Value* Find(std::string_view name) const;
    Value* Find(std::string_view name);
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    // The value under the name, absent when there is none.
    Value Get(std::string_view name) const;
    bool Remove(std::string_view name);

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};

// ---- templates ----

namespace detail {
template <typename T> const TypeInfo* TypeOf(Registry* registry)
{
    using U = std::remove_cvref_t<T>;
    if constexpr (IsVector<U>::value)
        return ListTypeOf(registry, TypeOf<typename U::value_type>(registry));
    else if constexpr (IsMap<U>::value)
        return DictionaryTypeOf(registry, TypeOf<typename U::key_type>(registry),
                                TypeOf<typename U::mapped_type>(registry));
    else if constexpr (IsOptional<U>::value)
        return NullableTypeOf(registry, TypeOf<typename U::value_type>(registry));
    else if constexpr (IsSharedPtr<U>::value)
        return TypeOf<typename U::element_type>(registry);
    else if constexpr (IsRef<U>::value)
        return TypeOf<std::remove_pointer_t<decltype(std::declval<U>().get())>>(registry);
    else if constexpr (std::is_pointer_v<U> && !std::is_same_v<U, const TypeInfo*>)
        return TypeOf<std::remove_pointer_t<U>>(registry);
    else if constexpr (std::is_same_v<U, ValueMap>)
        return DictionaryTypeOf(registry, FindCppType(registry, typeid(std::string)),
                                FindCppType(registry, typeid(Value)));
    else if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, std::string_view>)
        return FindCppType(registry, typeid(std::string));
    else
        return FindCppType(registry, typeid(U));
}
} // namespace detail

template <typename T> Value Value::From(T&& x)
{
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, Value>)
        return x;
    else if constexpr (std::is_arithmetic_v<U>)
        return Value(static_cast<U>(x));
    else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, std::string_view>)
        return Value(std::string(x));
    else if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>)
        return x ? Value(std::string(x)) : Value();
    else if constexpr (std::is_array_v<U> && std::is_same_v<std::remove_extent_t<U>, char>)
        return Value(std::string(x));
    else if constexpr (std::is_enum_v<U>)
        return Value(EnumValue{detail::TypeOf<U>(nullptr), static_cast<std::int64_t>(x)});
    else if constexpr (std::is_same_v<U, glm::vec2> || std::is_same_v<U, glm::vec3> || std::is_same_v<U, glm::vec4> ||
                       std::is_same_v<U, glm::quat> || std::is_same_v<U, Color> || std::is_same_v<U, const TypeInfo*> ||
                       std::is_same_v<U, EnumValue> || std::is_same_v<U, ObjectRef> || std::is_same_v<U, EngineRef> ||
                       std::is_same_v<U, List> || std::is_same_v<U, Dict>)
        return Value(x);
    else if constexpr (std::is_same_v<U, TypeInfo*>)
        return Value(static_cast<const TypeInfo*>(x));
    else if constexpr (std::is_same_v<U, ValueMap>) {
        auto dict = std::make_shared<DictValue>();
        dict->type = detail::TypeOf<ValueMap>(nullptr);
        for (const auto& [name, value] : x)
            dict->entries.emplace_back(Value(name), value);
        return Value(std::move(dict));
    } else if constexpr (detail::IsVector<U>::value) {
        auto list = std::make_shared<ListValue>();
        list->type = detail::TypeOf<U>(nullptr);
        list->items.reserve(x.size());
        for (const auto& item : x)
            list->items.push_back(From(item));
        return Value(std::move(list));
    } else if constexpr (detail::IsMap<U>::value) {
        auto dict = std::make_shared<DictValue>();
        dict->type = detail::TypeOf<U>(nullptr);
        for (const auto& [key, value] : x)
            dict->entries.emplace_back(From(key), From(value));
        return Value(std::move(dict));
    } else if constexpr (detail::IsOptional<U>::value) {
        if (!x)
            return Value();
        return From(*x);
    } else if constexpr (detail::IsRef<U>::value) {
        return Value(EngineRef{Ref<Object>(x.get())});
    } else if constexpr (detail::IsSharedPtr<U>::value) {
        using E = std::remove_cv_t<typename U::element_type>;
        if (!x)
            return Value();
        ObjectRef ref;
        if constexpr (std::is_polymorphic_v<E>) {
            ref.cppType = typeid(*x);
            ref.type = detail::FindCppType(nullptr, ref.cppType);
            if (ref.type) {
                ref.ptr = std::shared_ptr<void>(x, const_cast<void*>(dynamic_cast<const void*>(x.get())));
                return Value(std::move(ref));
            }
        }
        ref.cppType = typeid(E);
        ref.type = detail::FindCppType(nullptr, ref.cppType);
        ref.ptr = std::shared_ptr<void>(x, const_cast<E*>(x.get()));
        return Value(std::move(ref));
    } else if constexpr (std::is_pointer_v<U>) {
        using E = std::remove_cv_t<std::remove_pointer_t<U>>;
        static_assert(std::is_base_of_v<Object, E>, "only engine objects are wrapped from raw pointers; use Borrow");
        return Value(EngineRef{Ref<Object>(const_cast<E*>(x))});
    } else if constexpr (std::is_base_of_v<Object, U>) {
        return Value(EngineRef{Ref<Object>(const_cast<U*>(&x))});
    } else {
        static_assert(std::is_class_v<U> && std::is_copy_constructible_v<U>, "no Value form for this type");
        return From(std::make_shared<U>(x));
    }
}

template <typename T> Value Value::Borrow(T& object)
{
    using E = std::remove_cv_t<T>;
    if constexpr (std::is_base_of_v<Object, E>) {
        return Value(EngineRef{Ref<Object>(const_cast<E*>(&object))});
    } else {
        // A shared pointer that owns nothing: the caller keeps the object alive.
        return From(std::shared_ptr<E>(std::shared_ptr<E>(), const_cast<E*>(&object)));
    }
}

template <typename T> T Value::As() const
{
    using U = std::remove_cvref_t<T>;
    static_assert(std::is_same_v<U, T>, "As<T> reads plain types, not references");
    if constexpr (std::is_same_v<U, Value>) {
        return *this;
    } else if constexpr (std::is_same_v<U, bool>) {
        if (auto* b = GetIf<bool>())
            return *b;
        detail::ThrowCast(*this, typeid(U));
    } else if constexpr (std::is_integral_v<U>) {
        // Within the int64 range as signed, above it as unsigned; range-checked either way.
        std::int64_t s = 0;
        std::uint64_t u = 0;
        if (GetSigned(s)) {
            if (!std::in_range<U>(s))
                detail::ThrowOverflow(*this, typeid(U));
            return static_cast<U>(s);
        }
        if (GetUnsigned(u)) {
            if (!std::in_range<U>(u))
                detail::ThrowOverflow(*this, typeid(U));
            return static_cast<U>(u);
        }
        detail::ThrowCast(*this, typeid(U));
    } else if constexpr (std::is_floating_point_v<U>) {
        double d = 0;
        if (GetFloating(d))
            return static_cast<U>(d);
        detail::ThrowCast(*this, typeid(U));
    } else if constexpr (std::is_same_v<U, std::string>) {
        if (auto* s = GetIf<std::string>())
            return *s;
        detail::ThrowCast(*this, typeid(U));
    } else if constexpr (std::is_enum_v<U>) {
        if (auto* e = GetIf<EnumValue>())
            return static_cast<U>(e->value);
        std::int64_t s = 0;
        std::uint64_t u = 0;
        if (GetSigned(s))
            return static_cast<U>(s);
        if (GetUnsigned(u))
            return static_cast<U>(u);
        detail::ThrowCast(*this, typeid(U));
    } else if constexpr (std::is_same_v<U, glm::vec2> || std::is_same_v<U, glm::vec3> || std::is_same_v<U, glm::vec4> ||
                         std::is_same_v<U, glm::quat> || std::is_same_v<U, Color> || std::is_same_v<U, EnumValue> ||
                         std::is_same_v<U, ObjectRef> || std::is_same_v<U, EngineRef> || std::is_same_v<U, List> ||
                         std::is_same_v<U, Dict>) {
        if (auto* x = GetIf<U>())
            return *x;
        if constexpr (std::is_same_v<U, List> || std::is_same_v<U, Dict> || std::is_same_v<U, ObjectRef> ||
                      std::is_same_v<U, EngineRef>) {
            if (IsAbsent())
                return U{};
        }
        detail::ThrowCast(*this, typeid(U));
    } else if constexpr (std::is_same_v<U, const TypeInfo*>) {
        if (IsAbsent())
            return nullptr;
        if (auto* t = GetIf<const TypeInfo*>())
            return *t;
        detail::ThrowCast(*this, typeid(U));
    } else if constexpr (detail::IsOptional<U>::value) {
        if (IsNull())
            return std::nullopt;
        return U(As<typename U::value_type>());
    } else if constexpr (detail::IsVector<U>::value) {
        U out;
        if (IsAbsent())
            return out;
        const ListValue* list = AsList();
        if (!list)
            detail::ThrowCast(*this, typeid(U));
        out.reserve(list->items.size());
        for (const Value& item : list->items)
            out.push_back(item.template As<typename U::value_type>());
        return out;
    } else if constexpr (std::is_same_v<U, ValueMap> || detail::IsMap<U>::value) {
        U out;
        if (IsAbsent())
            return out;
        const DictValue* dict = AsDictionary();
        if (!dict)
            detail::ThrowCast(*this, typeid(U));
        for (const auto& [key, value] : dict->entries) {
            if constexpr (std::is_same_v<U, ValueMap>)
                out.Set(key.template As<std::string>(), value);
            else
                out.insert_or_assign(key.template As<typename U::key_type>(),
                                     value.template As<typename U::mapped_type>());
        }
        return out;
    } else if constexpr (detail::IsSharedPtr<U>::value) {
        using E = typename U::element_type;
        if (IsAbsent())
            return nullptr;
        if (const ObjectRef* ref = GetIf<ObjectRef>()) {
            if (!ref->ptr)
                return nullptr;
            if (void* p = ref->CastTo(typeid(std::remove_cv_t<E>)))
                return U(ref->ptr, static_cast<E*>(p));
        }
        detail::ThrowCast(*this, typeid(E));
    } else if constexpr (detail::IsRef<U>::value) {
        using E = std::remove_pointer_t<decltype(std::declval<U>().get())>;
        if (IsAbsent())
            return U();
        if (const EngineRef* ref = GetIf<EngineRef>()) {
            Object* o = ref->object.get();
            if (!o)
                return U();
            if (E* e = dynamic_cast<E*>(o))
                return U(e);
        }
        detail::ThrowCast(*this, typeid(E));
    } else if constexpr (std::is_pointer_v<U>) {
        using E = std::remove_pointer_t<U>;
        if (IsAbsent())
            return nullptr;
        if (const ObjectRef* ref = GetIf<ObjectRef>()) {
            if (!ref->ptr)
                return nullptr;
            if (void* p = ref->CastTo(typeid(std::remove_cv_t<E>)))
                return static_cast<E*>(p);
        }
        if constexpr (std::is_base_of_v<Object, std::remove_cv_t<E>>) {
            if (const EngineRef* ref = GetIf<EngineRef>()) {
                Object* o = ref->object.get();
                if (!o)
                    return nullptr;
                if (auto* e = dynamic_cast<E*>(o))
                    return e;
            }
        }
        detail::ThrowCast(*this, typeid(E));
    } else {
        static_assert(std::is_class_v<U> && std::is_copy_constructible_v<U>, "no Value form for this type");
        if (const ObjectRef* ref = GetIf<ObjectRef>()) {
            if (void* p = ref->CastTo(typeid(U)))
                return *static_cast<const U*>(p);
        }
        detail::ThrowCast(*this, typeid(U));
    }
}

} // namespace Engine::Reflect
