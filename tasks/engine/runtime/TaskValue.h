#pragma once
// The values tasks carry are the engine's run-time values; classes are the engine registry's types.
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/reflect/ReflectError.h"
#include "engine/reflect/Value.h"

namespace Corvane::Tasks {

// The engine's run-time value (Engine::Reflect::Value, which it converts to and from freely), made
// implicitly from anything such a value can hold, so records read {{"count", 3}, {"status", status}}:
// numbers, texts, vectors, enumerations, engine objects and Refs, shared pointers to objects, lists
// and maps. Typed reads of objects go through the engine registry (a registered base finds a derived one).
class Value : public Engine::Reflect::Value
{
public:
    using Base = Engine::Reflect::Value;

    Value() = default;
    Value(const Base& v) : Base(v) {}
    Value(Base&& v) : Base(std::move(v)) {}
    template <typename T>
    requires(!std::is_base_of_v<Base, std::remove_cvref_t<T>>) Value(T&& x) : Base(Wrap(std::forward<T>(x))) {}

    bool IsEmpty() const { return IsAbsent(); }
    // The full name of the kind held ("int", "Engine.Vector3", a registered class's name); "null" for none.
    std::string TypeName() const;

private:
    template <typename T> static Base Wrap(T&& x)
    {
        using U = std::remove_cvref_t<T>;
        if constexpr (std::is_constructible_v<Base, T&&>) {
            return Base(std::forward<T>(x));
        } else if constexpr (Engine::Reflect::detail::IsVector<U>::value) {
            // A list of these values is a list of the engine's values, not a list of objects.
            if constexpr (std::is_base_of_v<Base, typename U::value_type>)
                return Base::From(std::vector<Base>(x.begin(), x.end()));
            else
                return Base::From(std::forward<T>(x));
        } else {
            return Base::From(std::forward<T>(x));
        }
    }
};

// An ordered name-to-value record (parameter maps of the iterators, records built by callers).
using ValueMap = Engine::Reflect::ValueMap;
// A list of values; stored in a Value as a list.
using ValueList = std::vector<Engine::Reflect::Value>;

// The class a definition names; null for a name that names no class.
using TypeHandle = const Engine::Reflect::TypeInfo*;

class InvalidCastException : public Engine::Reflect::InvalidCastError
{
public:
    explicit InvalidCastException(const std::string& message) : Engine::Reflect::InvalidCastError(message) {}
};

namespace detail {

template <typename T> struct IsOptional : std::false_type
{};
template <typename T> struct IsOptional<std::optional<T>> : std::true_type
{};

// Kinds held in a Value as themselves: numbers, bool, text, vectors, quaternion, colour, type.
template <typename T>
constexpr bool kPlainKind =
    std::is_arithmetic_v<T> || std::is_same_v<T, std::string> || std::is_same_v<T, glm::vec2> ||
    std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4> || std::is_same_v<T, glm::quat> ||
    std::is_same_v<T, Engine::Color> || std::is_same_v<T, const Engine::Reflect::TypeInfo*>;

// The value as T when it already is one, without conversion: plain kinds only from the same stored
// kind (an int32 is not a float), enumerations from their own enum, objects as themselves or a
// registered base, lists and maps as they are. None for an absent value or another kind.
template <typename T> std::optional<T> ReadAs(const Engine::Reflect::Value& v)
{
    if constexpr (std::is_same_v<T, Value> || std::is_same_v<T, Engine::Reflect::Value>) {
        return T(v);
    } else {
        if (v.IsAbsent()) {
            return std::nullopt;
        }
        if constexpr (IsOptional<T>::value) {
            if (auto inner = ReadAs<typename T::value_type>(v)) {
                return T(std::move(*inner));
            }
            return std::nullopt;
        } else if constexpr (kPlainKind<T>) {
            static const Engine::Reflect::ValueTag stored = Value(T{}).Tag();
            if (v.Tag() != stored) {
                return std::nullopt;
            }
            return v.As<T>();
        } else if constexpr (std::is_enum_v<T>) {
            const auto* e = v.GetIf<Engine::Reflect::EnumValue>();
            if (!e) {
                return std::nullopt;
            }
            const Engine::Reflect::TypeInfo* own = Engine::Reflect::detail::TypeOf<T>(nullptr);
            if (e->type && own && e->type != own) {
                return std::nullopt;
            }
            return static_cast<T>(e->value);
        } else {
            try {
                return v.As<T>();
            } catch (const Engine::Reflect::ReflectError&) {
                return std::nullopt;
            }
        }
    }
}

std::string KindName(const Engine::Reflect::Value& v);

} // namespace detail

// The value as T: exactly that kind (objects also through a registered base); an error when it holds
// another kind, or none while T is a plain value kind.
template <typename T> T ValueAs(const Engine::Reflect::Value& v)
{
    if constexpr (std::is_same_v<T, Value> || std::is_same_v<T, Engine::Reflect::Value>) {
        return T(v);
    } else {
        if (v.IsAbsent()) {
            if constexpr (std::is_default_constructible_v<T> && !std::is_arithmetic_v<T> && !std::is_enum_v<T>) {
                return T{};
            } else {
                throw InvalidCastException("Specified cast is not valid: no value.");
            }
        }
        if (auto read = detail::ReadAs<T>(v)) {
            return std::move(*read);
        }
        throw InvalidCastException("Specified cast is not valid: the value is a " + detail::KindName(v) + ".");
    }
}

} // namespace Corvane::Tasks
