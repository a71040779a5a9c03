/*
 * Gives run-time types and values readable names and turns text into numbers independently of the
 * locale. Names come from the engine registry where it knows the type, otherwise from the C++ name
 * with dots. Parsing is layered: ParseNumbers hands each comma-separated piece to ParseDouble,
 * which trims it before converting.
 */
#include "tasks/engine/runtime/ValueKinds.h"

#include <charconv>
#include <cstdlib>
#include <cxxabi.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <stdexcept>
#include <typeindex>

#include "engine/core/Color.h"
#include "engine/reflect/Registry.h"

namespace Corvane::Tasks {

const std::vector<std::string>& EaseFunctionNames()
{
    // EaseFunctionName indexes this list by the enum's number, so the order must follow the enum:
    // 0 is "Linear", 5 is "QuadOut".
    static const std::vector<std::string> names = {
        "Linear",       "SineIn",     "SineOut",   "SineInOut", "QuadIn",     "QuadOut",   "QuadInOut", "CubicIn",
        "CubicOut",     "CubicInOut", "QuartIn",   "QuartOut",  "QuartInOut", "QuintIn",   "QuintOut",  "QuintInOut",
        "ExpoIn",       "ExpoOut",    "ExpoInOut", "CircIn",    "CircOut",    "CircInOut", "ElasticIn", "ElasticOut",
        "ElasticInOut", "Punch",      "BackIn",    "BackOut",   "BackInOut",  "BounceIn",  "BounceOut", "BounceInOut",
    };
    return names;
}

std::string EaseFunctionName(EaseFunction ease)
{
    auto i = static_cast<std::size_t>(ease);
    const auto& names = EaseFunctionNames();
    // A kind outside the list yields its number as text, 40 giving "40"; a negative one wraps to a
    // huge index and ends here too.
    return i < names.size() ? names[i] : std::to_string(static_cast<int>(ease));
}

namespace {
std::string CppTypeName(std::type_index type)
{
    if (const auto* t = Engine::Reflect::Registry::Instance().Find(type)) {
        return t->FullName();
    }
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // Copied before the buffer is freed; if demangling fails, the raw name is used instead.
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out.push_back('.');
            ++i;
        } else {
            out.push_back(name[i]);
        }
    }
    return out;
}
} // namespace

std::string ValueKinds::NameOf(const std::type_info& type)
{
    return CppTypeName(std::type_index(type));
}

std::string ValueKinds::NameOf(const Engine::Reflect::Value& value)
{
    using Engine::Reflect::ValueTag;
    if (value.IsAbsent()) {
        return "null";
    }
    // The order matters: a known type gives the most exact name, then the object's C++ type, and
    // the tag alone is the last resort.
    if (const auto* t = value.Type()) {
        return t->FullName();
    }
    if (const auto* object = value.AsObject()) {
        return CppTypeName(object->cppType);
    }
    switch (value.Tag()) {
    case ValueTag::List:
        return "List";
    case ValueTag::Dictionary:
        return "Dictionary";
    case ValueTag::Enum:
        return "enum";
    default:
        return Object;
    }
}

std::string_view ValueKinds::Trim(std::string_view text)
{
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && blank(text[b])) {
        ++b;
    }
    // A text of blanks only must leave here, because the backward loop has no lower bound and
    // relies on a non-blank character at b.
    if (b == e) {
        return {};
    }
    while (blank(text[e - 1])) {
        --e;
    }
    return text.substr(b, e - b);
}

std::optional<std::int64_t> ValueKinds::ParseInteger(std::string_view text)
{
    text = Trim(text);
    // from_chars does not accept a leading plus sign, so it is removed first.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    std::int64_t v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be consumed: "12px" stops at the "p" and gives none, as does a number
    // too large for 64 bits.
    if (text.empty() || ec != std::errc{} || p != text.data() + text.size()) {
        return std::nullopt;
    }
    return v;
}

std::optional<double> ValueKinds::ParseDouble(std::string_view text)
{
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double v = 0;
    // The default format also takes exponents, "inf" and "nan", so "1e3" gives 1000 and the result
    // need not be finite.
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc{} || p != text.data() + text.size()) {
        return std::nullopt;
    }
    return v;
}

std::size_t ValueKinds::ParseNumbers(std::string_view text, double* out, std::size_t room)
{
    std::size_t count = 0;
    for (;;) {
        auto comma = text.find(',');
        auto v = ParseDouble(text.substr(0, comma));
        if (!v) {
            throw std::invalid_argument("Input string was not in a correct format.");
        }
        // Pieces beyond the room are still checked and counted: "1, 2,3" with room 2 stores 1 and
        // 2 and returns 3. Empty text or a trailing comma leaves an empty piece, which throws.
        if (count < room) {
            out[count] = *v;
        }
        ++count;
        if (comma == std::string_view::npos) {
            return count;
        }
        text.remove_prefix(comma + 1);
    }
}

} // namespace Corvane::Tasks
