#include "tasks/engine/subtasks/mappers/TypeResolverMapper.h"

#include <algorithm>
#include <cctype>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <limits>
#include <stdexcept>

#include "engine/core/Color.h"

namespace Corvane::Tasks::Settings::Parsers::Mappers {

EasingResolverMapper::EasingResolverMapper()
{
    const auto& names = EaseFunctionNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        easing_.emplace(names[i], static_cast<EaseFunction>(i));
    }
}

Tasks::Value EasingResolverMapper::Map(const std::string&, const std::optional<std::string>& value)
{
    if (!value) {
        throw std::invalid_argument("Value cannot be null. (Parameter 'key')");
    }
    auto it = easing_.find(*value);
    if (it == easing_.end()) {
        throw std::invalid_argument("The given key '" + *value + "' was not present in the dictionary.");
    }
    return it->second;
}

} // namespace Corvane::Tasks::Settings::Parsers::Mappers

namespace Corvane::Tasks::Settings::Mappers::Resolver {

namespace {

const char* kBadFormat = "Input string was not in a correct format.";

bool IsBlank(const std::optional<std::string>& value)
{
    return !value || value->empty();
}

std::optional<bool> ParseBoolWord(std::string_view text)
{
    text = ValueKinds::Trim(text);
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "true") {
        return true;
    }
    if (lower == "false") {
        return false;
    }
    return std::nullopt;
}

std::int64_t ParseWhole(std::string_view text, std::int64_t lo, std::int64_t hi, const char* kind)
{
    auto v = ValueKinds::ParseInteger(text);
    if (!v) {
        throw std::invalid_argument(kBadFormat);
    }
    if (*v < lo || *v > hi) {
        throw std::out_of_range(std::string("Value was either too large or too small for ") + kind + ".");
    }
    return *v;
}

double ParseReal(std::string_view text)
{
    auto v = ValueKinds::ParseDouble(text);
    if (!v) {
        throw std::invalid_argument(kBadFormat);
    }
    return *v;
}

glm::vec3 ParseVector3(const std::string& text)
{
    auto n = ValueKinds::ParseNumberList(text);
    if (n.size() < 3) {
        throw std::invalid_argument("Index was outside the bounds of the array.");
    }
    return {static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2])};
}

glm::quat MakeQuat(float x, float y, float z, float w)
{
    glm::quat q;
    q.x = x;
    q.y = y;
    q.z = z;
    q.w = w;
    return q;
}

} // namespace

Tasks::Value DefaultResolverMapper::Map(const std::string& typeSource, const std::optional<std::string>& value)
{
    const std::string& t = typeSource;
    const bool blank = IsBlank(value);
    const std::string text = value.value_or("");
    using L = std::numeric_limits<std::int32_t>;
    if (t == "int" || t == "short" || t == "ushort" || t == "byte" || t == "sbyte") {
        if (blank)
            return std::int32_t{0};
        std::int64_t lo = L::min(), hi = L::max();
        if (t == "short") {
            lo = -32768;
            hi = 32767;
        } else if (t == "ushort") {
            lo = 0;
            hi = 65535;
        } else if (t == "byte") {
            lo = 0;
            hi = 255;
        } else if (t == "sbyte") {
            lo = -128;
            hi = 127;
        }
        return static_cast<std::int32_t>(ParseWhole(text, lo, hi, "an Int32"));
    }
    if (t == "long") {
        if (blank)
            return std::int64_t{0};
        return ParseWhole(text, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
                          "an Int64");
    }
    if (t == "uint") {
        if (blank)
            return std::uint32_t{0};
        return static_cast<std::uint32_t>(ParseWhole(text, 0, 4294967295LL, "a UInt32"));
    }
    if (t == "ulong") {
        if (blank)
            return std::uint64_t{0};
        return static_cast<std::uint64_t>(ParseWhole(text, 0, std::numeric_limits<std::int64_t>::max(), "a UInt64"));
    }
    if (t == "float") {
        if (blank)
            return 0.0f;
        return static_cast<float>(ParseReal(text));
    }
    if (t == "double" || t == "decimal") {
        if (blank)
            return 0.0;
        return ParseReal(text);
    }
    if (t == "bool" || t == ValueKinds::Bool) {
        if (blank)
            return false;
        auto b = ParseBoolWord(text);
        if (!b) {
            throw std::invalid_argument("String '" + text + "' was not recognized as a valid Boolean.");
        }
        return *b;
    }
    if (t == "string" || t == ValueKinds::Object) {
        if (!value)
            return Tasks::Value{};
        return text;
    }
    if (t == ValueKinds::Vector3) {
        return blank ? glm::vec3(0) : ParseVector3(text);
    }
    if (t == ValueKinds::Quaternion) {
        if (blank)
            return MakeQuat(0, 0, 0, 0);
        auto n = ValueKinds::ParseNumberList(text);
        if (n.size() < 4) {
            throw std::invalid_argument("Index was outside the bounds of the array.");
        }
        return MakeQuat(float(n[0]), float(n[1]), float(n[2]), float(n[3]));
    }
    if (t == ValueKinds::Color) {
        if (blank)
            return Engine::Color(0, 0, 0, 0);
        auto n = ValueKinds::ParseNumberList(text);
        while (n.size() < 4) {
            n.push_back(0);
        }
        return Engine::Color(float(n[0]), float(n[1]), float(n[2]), float(n[3]));
    }
    throw std::invalid_argument("Type " + typeSource + " not found.");
}

Tasks::Value Vector3ResolverMapper::Map(const std::string&, const std::optional<std::string>& value)
{
    if (IsBlank(value)) {
        return glm::vec3(0);
    }
    if (*value == "one") {
        return glm::vec3(1);
    }
    if (*value == "zero") {
        return glm::vec3(0);
    }
    return ParseVector3(*value);
}

Tasks::Value QuaternionResolverMapper::Map(const std::string&, const std::optional<std::string>& value)
{
    if (IsBlank(value)) {
        return MakeQuat(0, 0, 0, 0);
    }
    if (*value == "identity") {
        return MakeQuat(0, 0, 0, 1);
    }
    auto n = ValueKinds::ParseNumberList(*value);
    if (n.size() < 4) {
        throw std::invalid_argument("Index was outside the bounds of the array.");
    }
    return MakeQuat(float(n[0]), float(n[1]), float(n[2]), float(n[3]));
}

Tasks::Value ColorResolverMapper::Map(const std::string&, const std::optional<std::string>& value)
{
    if (IsBlank(value)) {
        return Engine::Color(0, 0, 0, 0);
    }
    std::vector<std::int64_t> n;
    std::string_view rest = *value;
    for (;;) {
        auto comma = rest.find(',');
        n.push_back(ParseWhole(rest.substr(0, comma), std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max(), "an Int32"));
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
    }
    if (n.size() < 3) {
        throw std::invalid_argument("Index was outside the bounds of the array.");
    }
    const float a = n.size() == 3 ? 255.0f : static_cast<float>(n[3]);
    return Engine::Color(static_cast<float>(n[0]) / 255.0f, static_cast<float>(n[1]) / 255.0f,
                         static_cast<float>(n[2]) / 255.0f, a / 255.0f);
}

Tasks::Value BooleanResolverMapper::Map(const std::string&, const std::optional<std::string>& value)
{
    if (!value) {
        return false;
    }
    return ParseBoolWord(*value).value_or(false);
}

TypeResolverMapper::TypeResolverMapper() : default_(std::make_shared<DefaultResolverMapper>())
{
    Setup();
}

std::vector<std::shared_ptr<ITypeResolverMapper>> TypeResolverMapper::GetTypeMappers()
{
    return {default_,
            std::make_shared<Vector3ResolverMapper>(),
            std::make_shared<QuaternionResolverMapper>(),
            std::make_shared<ColorResolverMapper>(),
            std::make_shared<BooleanResolverMapper>(),
            std::make_shared<Parsers::Mappers::EasingResolverMapper>()};
}

void TypeResolverMapper::Setup()
{
    for (auto& mapper : GetTypeMappers()) {
        typeMappers_[mapper->TypeName()] = mapper;
        typeMappers_[mapper->Type()] = mapper;
    }
}

ITypeResolverMapper& TypeResolverMapper::GetTypeMapper(const std::string& typeSource) const
{
    auto it = typeMappers_.find(typeSource);
    return it == typeMappers_.end() ? *default_ : *it->second;
}

Tasks::Value TypeResolverMapper::Map(const std::string& typeSource, const std::optional<std::string>& value)
{
    return GetTypeMapper(typeSource).Map(typeSource, value);
}

} // namespace Corvane::Tasks::Settings::Mappers::Resolver
