/*
 * Turns texts and already typed values into engine values of a type given by name.
 * TypeResolverMapper picks a converter from a table filled once in its constructor and falls back
 * to the default converter, which finds the name in the reflection registry and switches on its
 * kind. The MapValue calls take typed values and skip the text where they can; a shortcut must
 * give what Map gives for the MapperText of the same value. Numbers that cannot be read throw
 * std::invalid_argument, and whole numbers that do not fit throw std::out_of_range.
 */
#include "tasks/engine/subtasks/mappers/TypeResolverMapper.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <limits>
#include <stdexcept>
#include <typeinfo>

#include "engine/core/Color.h"
#include "engine/reflect/Convert.h"
#include "engine/reflect/Registry.h"

namespace Corvane::Tasks::Settings::Parsers::Mappers {

EasingResolverMapper::EasingResolverMapper()
{
    const auto& names = EaseFunctionNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The position in the list is the enumerator's value, so the names must stay in the order
        // of EaseFunction. A repeated name would keep its first position.
        easing_.emplace(names[i], static_cast<EaseFunction>(i));
    }
}

Tasks::Value EasingResolverMapper::Map(const std::string&, const std::optional<std::string>& value)
{
    // Unlike the other converters there is no default for a blank: a missing value throws here,
    // and an empty text is looked up like any other name.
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
    // Only a missing or zero-length text is blank; a text of spaces goes on to the parsers.
    return !value || value->empty();
}

// Gives no value for any other text and leaves the choice to the caller: the default converter
// throws, the boolean one takes false. " TRUE " gives true, "1" gives nothing.
std::optional<bool> ParseBoolWord(std::string_view text)
{
    text = ValueKinds::Trim(text);
    std::string lower(text);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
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
    // Both limits are allowed. For an Int8, with -128 and 127, "127" passes and "200" throws
    // out_of_range, not the format error.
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
    double n[3];
    // The count is checked before n is read, because n starts uninitialized.
    if (ValueKinds::ParseNumbers(text, n, 3) < 3) {
        throw std::invalid_argument("Index was outside the bounds of the array.");
    }
    return {static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2])};
}

// Components in the text's order; glm's constructor takes w first.
glm::quat MakeQuat(float x, float y, float z, float w)
{
    return glm::quat(w, x, y, z);
}

// The result is built as an I, blank or not, so the Value holds the exact integer type asked for.
// UInt64 has a branch of its own because its upper half does not fit the std::int64_t that
// ParseWhole works in.
template <typename I> Tasks::Value Whole(const std::string& text, bool blank, const char* kind)
{
    if (blank) {
        return I{0};
    }
    if constexpr (std::is_same_v<I, std::uint64_t>) {
        std::string_view t = ValueKinds::Trim(text);
        if (!t.empty() && t.front() == '+') {
            // std::from_chars takes no leading plus, so it is removed first: "+5" is read as 5.
            t.remove_prefix(1);
        }
        std::uint64_t v = 0;
        auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        if (ec == std::errc::result_out_of_range) {
            throw std::out_of_range(std::string("Value was either too large or too small for ") + kind + ".");
        }
        // Parsing stops at the first character that is not a digit, so the end is compared too:
        // "12x" gives v = 12 with p at the x and is refused.
        if (t.empty() || ec != std::errc{} || p != t.data() + t.size()) {
            // A negative number is a number all the same: out of range.
            if (ValueKinds::ParseInteger(text)) {
                throw std::out_of_range(std::string("Value was either too large or too small for ") + kind + ".");
            }
            throw std::invalid_argument(kBadFormat);
        }
        return v;
    } else {
        using L = std::numeric_limits<I>;
        // The range check has already been made against I's own limits, so the cast loses nothing.
        return static_cast<I>(ParseWhole(text, L::min(), L::max(), kind));
    }
}

// The float as "%.7G" writes it (shortest of fixed and exponent forms to seven digits), in small letters.
std::string_view FloatText(float f, char (&buf)[32])
{
    // The longest finite texts, such as -1.234567e-38, have 13 characters, so the buffer is large
    // enough. The view returned points into the caller's buffer and must not outlive it.
    const auto written = std::to_chars(buf, buf + sizeof buf, static_cast<double>(f), std::chars_format::general, 7);
    return {buf, static_cast<std::size_t>(written.ptr - buf)};
}

// True when the float's exact value has at most seven significant digits: its seven-digit text then reads
// back as the float itself. Scaling by ten stays exact in a double for the ten steps tried.
bool ExactInSevenDigits(float f)
{
    // 0.5 becomes 5 after one scaling, so it is exact. 0.1f is really 0.10000000149..., which
    // passes 1e7 after eight scalings without ever being whole, so it is not. A false answer only
    // sends the caller to the slower text route: 2e7 is refused although it has one significant
    // digit.
    double scaled = f;
    for (int k = 0; k <= 10; ++k) {
        if (std::abs(scaled) >= 1e7) {
            return false;
        }
        if (scaled == std::floor(scaled)) {
            return true;
        }
        scaled *= 10;
    }
    return false;
}

} // namespace

// Gives the text form that the converters' Map calls expect. An absent value stays apart from an
// empty text, and a float's letters are made capital, so 1e10f gives "1E+10".
std::optional<std::string> MapperText(const Tasks::Value& value)
{
    if (value.IsAbsent()) {
        return std::nullopt;
    }
    if (const auto* b = value.GetIf<bool>()) {
        return *b ? "True" : "False";
    }
    if (const auto* f = value.GetIf<float>()) {
        char buf[32];
        std::string text(FloatText(*f, buf));
        for (char& c : text) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        return text;
    }
    return value.ToString();
}

Tasks::Value DefaultResolverMapper::MapValue(const std::string& typeSource, const Tasks::Value& value)
{
    return MapValue(Engine::Reflect::Registry::Instance().Find(typeSource), typeSource, value);
}

Tasks::Value DefaultResolverMapper::MapValue(const Engine::Reflect::TypeInfo* type, const std::string& typeSource,
                                             const Tasks::Value& value)
{
    using Engine::Reflect::TypeKind;
    // A null type, or a value with no shortcut for the kind, goes on to Map at the end, which
    // looks the name up again and throws if it is not registered.
    if (type) {
        switch (type->Kind()) {
        case TypeKind::Int32:
            if (const auto* i = value.GetIf<std::int32_t>()) {
                return *i;
            }
            break;
        case TypeKind::Float:
            // What reading the text gives: an integer exactly, a float rounded to its seven digits.
            if (const auto* i = value.GetIf<std::int32_t>()) {
                // Each int32 is exact in a double, so the only rounding is the one to float, as
                // when a number text is read: 16777217 gives 16777216.
                return static_cast<float>(static_cast<double>(*i));
            }
            // Infinities and NaN take no shortcut and go through their text.
            if (const auto* f = value.GetIf<float>(); f && std::isfinite(*f)) {
                if (ExactInSevenDigits(*f)) {
                    return *f;
                }
                char buf[32];
                // Skipping this step would change results: 16777216f is written as 1.677722e+07
                // and comes back as 16777220.
                return static_cast<float>(ParseReal(FloatText(*f, buf)));
            }
            break;
        case TypeKind::String:
        case TypeKind::Any:
            if (const auto* s = value.GetIf<std::string>()) {
                // An empty text becomes an absent value, matching the blank case of Map.
                return s->empty() ? Tasks::Value{} : Tasks::Value(*s);
            }
            break;
        default:
            break;
        }
    }
    return Map(typeSource, MapperText(value));
}

Tasks::Value DefaultResolverMapper::Map(const std::string& typeSource, const std::optional<std::string>& value)
{
    using Engine::Reflect::TypeKind;
    // The kind named: the built-in kinds by their short names, everything else by its registered full name.
    const Engine::Reflect::TypeInfo* type = Engine::Reflect::Registry::Instance().Find(typeSource);
    // Checked before the blank test, so an unknown name throws even when there is no text to
    // convert.
    if (!type) {
        throw std::invalid_argument("Type " + typeSource + " not found.");
    }
    // Taken before the text is defaulted. The cases below answer a blank with their kind's zero,
    // false or nothing instead of parsing it.
    const bool blank = IsBlank(value);
    const std::string text = value.value_or("");
    switch (type->Kind()) {
    case TypeKind::Int8:
        return Whole<std::int8_t>(text, blank, "an SByte");
    case TypeKind::UInt8:
        return Whole<std::uint8_t>(text, blank, "a Byte");
    case TypeKind::Int16:
        return Whole<std::int16_t>(text, blank, "an Int16");
    case TypeKind::UInt16:
        return Whole<std::uint16_t>(text, blank, "a UInt16");
    case TypeKind::Int32:
        return Whole<std::int32_t>(text, blank, "an Int32");
    case TypeKind::UInt32:
        return Whole<std::uint32_t>(text, blank, "a UInt32");
    case TypeKind::Int64:
        return Whole<std::int64_t>(text, blank, "an Int64");
    case TypeKind::UInt64:
        return Whole<std::uint64_t>(text, blank, "a UInt64");
    case TypeKind::Float:
        // Read as a double and then narrowed, the same path the float shortcut in MapValue
        // follows.
        return blank ? 0.0f : static_cast<float>(ParseReal(text));
    case TypeKind::Double:
        return blank ? 0.0 : ParseReal(text);
    case TypeKind::Bool: {
        if (blank) {
            return false;
        }
        auto b = ParseBoolWord(text);
        if (!b) {
            throw std::invalid_argument("String '" + text + "' was not recognized as a valid Boolean.");
        }
        return *b;
    }
    case TypeKind::String:
    case TypeKind::Any:
        // A reference kind: an empty or missing text is nothing.
        if (blank) {
            return Tasks::Value{};
        }
        return text;
    case TypeKind::Vector3:
        return blank ? glm::vec3(0) : ParseVector3(text);
    case TypeKind::Quaternion: {
        if (blank) {
            // All four components are zero here, so a blank is not the identity, whose w is 1.
            return MakeQuat(0, 0, 0, 0);
        }
        double n[4];
        if (ValueKinds::ParseNumbers(text, n, 4) < 4) {
            throw std::invalid_argument("Index was outside the bounds of the array.");
        }
        return MakeQuat(float(n[0]), float(n[1]), float(n[2]), float(n[3]));
    }
    case TypeKind::Color: {
        if (blank) {
            return Engine::Color(0, 0, 0, 0);
        }
        // Components the text leaves out stay 0, alpha included, and no count is required: "1,0.5"
        // gives (1, 0.5, 0, 0). They are used as written, while ColorResolverMapper divides by
        // 255.
        double n[4] = {0, 0, 0, 0};
        ValueKinds::ParseNumbers(text, n, 4);
        return Engine::Color(float(n[0]), float(n[1]), float(n[2]), float(n[3]));
    }
    default:
        // Enumerations by name, other vectors, types by name, lists from comma-separated texts, classes:
        // the registry's standard conversion (a class from a text fails with its cast error).
        if (blank) {
            return type->DefaultValue();
        }
        return Engine::Reflect::Convert::FromText(text, *type);
    }
}

Tasks::Value Vector3ResolverMapper::Map(const std::string&, const std::optional<std::string>& value)
{
    if (IsBlank(value)) {
        return glm::vec3(0);
    }
    // The words must match exactly, with case and spaces; " one" goes on to be read as numbers.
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
    // Only this exact word gives the identity; a blank gives four zeros.
    if (*value == "identity") {
        return MakeQuat(0, 0, 0, 1);
    }
    double n[4];
    if (ValueKinds::ParseNumbers(*value, n, 4) < 4) {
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
    // Parts are parsed as they are split off, before the count is known. A trailing comma leaves
    // an empty last part, which is parsed as well.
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
    // Three numbers mean full alpha: "255,0,51" gives (1, 0, 0.2, 1). Numbers after the fourth
    // must still parse but are not used.
    const float a = n.size() == 3 ? 255.0f : static_cast<float>(n[3]);
    return Engine::Color(static_cast<float>(n[0]) / 255.0f, static_cast<float>(n[1]) / 255.0f,
                         static_cast<float>(n[2]) / 255.0f, a / 255.0f);
}

Tasks::Value BooleanResolverMapper::Map(const std::string&, const std::optional<std::string>& value)
{
    if (!value) {
        return false;
    }
    // An unknown word such as "yes" gives false here, where the default converter throws.
    return ParseBoolWord(*value).value_or(false);
}

Tasks::Value BooleanResolverMapper::MapValue(const std::string& typeSource, const Tasks::Value& value)
{
    if (const auto* b = value.GetIf<bool>()) {
        return *b;
    }
    // A number is neither of the two words, so even 1 gives false.
    return Map(typeSource, MapperText(value));
}

// The default converter is made before Setup runs, because GetTypeMappers puts it in the list.
TypeResolverMapper::TypeResolverMapper() : default_(std::make_shared<DefaultResolverMapper>())
{
    Setup();
}

std::vector<std::shared_ptr<ITypeResolverMapper>> TypeResolverMapper::GetTypeMappers()
{
    // The default entry is the member itself, not a new object, so that Resolve can recognize it
    // by its address.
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
        // Each converter answers to both of its names. Assignment replaces, so a later one in the
        // list wins a shared key.
        typeMappers_[mapper->TypeName()] = mapper;
        typeMappers_[mapper->Type()] = mapper;
    }
}

ITypeResolverMapper& TypeResolverMapper::GetTypeMapper(const std::string& typeSource) const
{
    auto it = typeMappers_.find(typeSource);
    // An unknown name is no error at this point; the default converter reports it if the registry
    // does not have it either.
    return it == typeMappers_.end() ? *default_ : *it->second;
}

Tasks::Value TypeResolverMapper::Map(const std::string& typeSource, const std::optional<std::string>& value)
{
    return GetTypeMapper(typeSource).Map(typeSource, value);
}

Tasks::Value TypeResolverMapper::MapValue(const std::string& typeSource, const Tasks::Value& value)
{
    // A class that converts texts its own way gets the text.
    if (typeid(*this) != typeid(TypeResolverMapper)) {
        return Map(typeSource, MapperText(value));
    }
    return GetTypeMapper(typeSource).MapValue(typeSource, value);
}

TypeResolverMapper::Resolved TypeResolverMapper::Resolve(const std::string& typeSource) const
{
    Resolved resolved;
    resolved.converter = &GetTypeMapper(typeSource);
    // The type is looked up only for the default converter, the one that reads it. It stays null
    // for an unregistered name, and MapValue then throws through Map. The converter pointer is not
    // owning, so the result must not outlive this mapper.
    if (resolved.converter == default_.get()) {
        resolved.type = Engine::Reflect::Registry::Instance().Find(typeSource);
    }
    return resolved;
}

Tasks::Value TypeResolverMapper::MapValue(const Resolved& resolved, const std::string& typeSource,
                                          const Tasks::Value& value)
{
    if (typeid(*this) != typeid(TypeResolverMapper)) {
        return Map(typeSource, MapperText(value));
    }
    if (resolved.converter == default_.get()) {
        // The name is still needed beside the resolved type, because values without a shortcut go
        // through Map, which looks it up again.
        return default_->MapValue(resolved.type, typeSource, value);
    }
    return resolved.converter->MapValue(typeSource, value);
}

} // namespace Corvane::Tasks::Settings::Mappers::Resolver
