#pragma once
// The values tasks carry, and the handles of the classes they are built from.
#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Corvane::Tasks {

class SubTaskType;
// The class a definition names; null for a name that names no class.
using TypeHandle = const SubTaskType*;

// A value of any kind, or none. Signed integers up to 32 bits (and narrower unsigned ones), string
// literals and string views are stored as int32 and std::string, so records can be written as
// {{"count", 3}, {"name", "x"}}. Other kinds are stored as given and read back as exactly that kind.
class Value
{
public:
    Value() = default;
    Value(const char* text) : data_(std::string(text)) {}
    template <typename T>
    requires(!std::is_same_v<std::decay_t<T>, Value> && !std::is_same_v<std::decay_t<T>, std::any> &&
             !std::is_array_v<std::remove_reference_t<T>>) Value(T&& v)
        : data_(Normalize(std::forward<T>(v)))
    {}

    bool IsEmpty() const { return !data_.has_value(); }
    const std::type_info& Type() const { return data_.type(); }
    template <typename T> const T* Get() const { return std::any_cast<T>(&data_); }
    template <typename T> T* Get() { return std::any_cast<T>(&data_); }
    template <typename T> bool Is() const { return Get<T>() != nullptr; }

    // The text form: "True"/"False", invariant numbers, texts as they are, "" for none.
    std::string ToString() const;
    // The full name of the kind held ("System.Int32"-style names are not used: "int", "float", ...).
    std::string TypeName() const;

private:
    template <typename T> static auto Normalize(T&& v)
    {
        using D = std::decay_t<T>;
        if constexpr (std::is_same_v<D, bool>) {
            return v;
        } else if constexpr (std::is_integral_v<D> && (sizeof(D) < 4 || (std::is_signed_v<D> && sizeof(D) == 4))) {
            return static_cast<std::int32_t>(v);
        } else if constexpr (std::is_same_v<D, std::string_view>) {
            return std::string(v);
        } else if constexpr (std::is_convertible_v<D, std::string> && !std::is_same_v<D, std::string>) {
            return std::string(v);
        } else {
            return D(std::forward<T>(v));
        }
    }
    std::any data_;
};

// Lists and maps of values, as records and iterator subtasks pass them.
using ValueList = std::vector<Value>;
using ValueMap = std::vector<std::pair<std::string, Value>>;

inline bool ValueIsEmpty(const Value& v)
{
    return v.IsEmpty();
}
template <typename T> const T* ValueGet(const Value& v)
{
    return v.Get<T>();
}
template <typename T> Value MakeValue(T v)
{
    return Value(std::move(v));
}
inline std::string ValueText(const Value& v)
{
    return v.ToString();
}

class InvalidCastException : public std::runtime_error
{
public:
    explicit InvalidCastException(const std::string& message) : std::runtime_error(message) {}
};

// The value as T: an error when it holds another kind, or none while T is a plain value kind.
template <typename T> T ValueAs(const Value& v)
{
    if constexpr (std::is_same_v<T, Value>) {
        return v;
    } else {
        if (v.IsEmpty()) {
            if constexpr (std::is_default_constructible_v<T> && !std::is_arithmetic_v<T> && !std::is_enum_v<T>) {
                return T{};
            } else {
                throw InvalidCastException("Specified cast is not valid: no value.");
            }
        }
        if (const T* p = v.Get<T>()) {
            return *p;
        }
        throw InvalidCastException("Specified cast is not valid: the value is a " + v.TypeName() + ".");
    }
}

} // namespace Corvane::Tasks
