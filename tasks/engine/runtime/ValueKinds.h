#pragma once
// Names of the value kinds tasks use, the ease kinds, and conversions from text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/Value.h"
#include "engine/tween/Ease.h"

namespace Corvane::Tasks {

// The tween ease kinds task files name (0 to 31).
using EaseFunction = Engine::Ease;

// The 32 names in kind order.
const std::vector<std::string>& EaseFunctionNames();
std::string EaseFunctionName(EaseFunction ease);

class ValueKinds
{
public:
    // Full names of the kinds the converters are registered under.
    static constexpr const char* Object = "object";
    static constexpr const char* Bool = "bool";
    static constexpr const char* Int = "int";
    static constexpr const char* Long = "long";
    static constexpr const char* Float = "float";
    static constexpr const char* Double = "double";
    static constexpr const char* String = "string";
    static constexpr const char* Vector3 = "Engine.Vector3";
    static constexpr const char* Quaternion = "Engine.Quaternion";
    static constexpr const char* Color = "Engine.Color";
    static constexpr const char* Ease = "Engine.Ease";

    // The full name of a C++ type in the engine's type registry ("int", "Engine.Vector3",
    // "Corvane.Tasks.IncludeSubTask"); for a type not registered there, its C++ name with dots.
    static std::string NameOf(const std::type_info& type);
    template <typename T> static std::string NameOf()
    {
        if (const auto* t = Engine::Reflect::detail::TypeOf<T>(nullptr)) {
            return t->FullName();
        }
        return NameOf(typeid(T));
    }
    // The full name of the kind a value holds; "null" when it holds none.
    static std::string NameOf(const Engine::Reflect::Value& value);

    // Strict, culture-independent number parsing of a whole text (blanks around allowed).
    static std::optional<std::int64_t> ParseInteger(std::string_view text);
    static std::optional<double> ParseDouble(std::string_view text);
    // Splits at every comma and parses each trimmed piece (throws std::invalid_argument on a bad piece), keeps the
    // first `room` numbers in `out` and returns how many pieces there are.
    static std::size_t ParseNumbers(std::string_view text, double* out, std::size_t room);
    static std::string_view Trim(std::string_view text);
};

} // namespace Corvane::Tasks
