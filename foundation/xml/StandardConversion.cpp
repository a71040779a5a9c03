#include "foundation/xml/StandardConversion.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/reflect/ReflectError.h"
#include "foundation/xml/CsvHelper.h"
#include "foundation/xml/InvariantNumber.h"

namespace Corvane::Xml::Utils {

using Engine::Reflect::FormatError;
using Engine::Reflect::OverflowError;
using Engine::Reflect::TypeInfo;
using Engine::Reflect::TypeKind;
using Engine::Reflect::Value;
using Engine::Reflect::ValueTag;

namespace {

template <typename T> bool Fits(std::int64_t v)
{
    return std::in_range<T>(v);
}

[[noreturn]] void Overflow(const TypeInfo& target)
{
    throw OverflowError("Value was either too large or too small for " + target.FullName() + ".");
}

bool IsUnsignedKind(TypeKind k)
{
    return k == TypeKind::UInt8 || k == TypeKind::UInt16 || k == TypeKind::UInt32 || k == TypeKind::UInt64;
}

// Runs a text parse, turning its errors into the registry's conversion errors.
template <typename F> auto Parse(F&& f) -> decltype(f())
{
    try {
        return f();
    } catch (const std::out_of_range& e) {
        throw OverflowError(e.what());
    } catch (const std::invalid_argument& e) {
        throw FormatError(e.what());
    }
}

// Rounds half to even, as the standard conversion of a fraction to an integer does.
double RoundHalfEven(double d)
{
    double r = std::round(d);
    if (std::abs(d - std::trunc(d)) == 0.5)
        r = 2.0 * std::round(d / 2.0);
    return r;
}

std::optional<Value> ToInteger(const Value& value, const TypeInfo& target)
{
    TypeKind kind = target.Kind();
    bool isUnsigned = IsUnsignedKind(kind);
    if (const std::string* s = value.GetIf<std::string>()) {
        if (isUnsigned)
            return StandardConversion::MakeUnsigned(kind, Parse([&] { return InvariantNumber::ParseUInt64(*s); }));
        return StandardConversion::MakeInteger(kind, Parse([&] { return InvariantNumber::ParseInt64(*s); }));
    }
    if (const bool* b = value.GetIf<bool>())
        return StandardConversion::MakeInteger(kind, *b ? 1 : 0);
    if (const auto* e = value.GetIf<Engine::Reflect::EnumValue>())
        return StandardConversion::MakeInteger(kind, e->value);
    std::int64_t s = 0;
    std::uint64_t u = 0;
    if (value.GetSigned(s)) {
        if (isUnsigned) {
            if (s < 0)
                Overflow(target);
            return StandardConversion::MakeUnsigned(kind, static_cast<std::uint64_t>(s));
        }
        return StandardConversion::MakeInteger(kind, s);
    }
    if (value.GetUnsigned(u)) {
        if (isUnsigned)
            return StandardConversion::MakeUnsigned(kind, u);
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            Overflow(target);
        return StandardConversion::MakeInteger(kind, static_cast<std::int64_t>(u));
    }
    double d = 0;
    if (value.GetFloating(d)) {
        if (!std::isfinite(d))
            Overflow(target);
        double r = RoundHalfEven(d);
        if (isUnsigned) {
            if (r < 0 || r >= 18446744073709551616.0)
                Overflow(target);
            return StandardConversion::MakeUnsigned(kind, static_cast<std::uint64_t>(r));
        }
        if (r < -9223372036854775808.0 || r >= 9223372036854775808.0)
            Overflow(target);
        return StandardConversion::MakeInteger(kind, static_cast<std::int64_t>(r));
    }
    return std::nullopt;
}

std::optional<Value> ToFloating(const Value& value, const TypeInfo& target)
{
    bool single = target.Kind() == TypeKind::Float;
    double d = 0;
    if (const std::string* s = value.GetIf<std::string>()) {
        if (single)
            return Value(Parse([&] { return InvariantNumber::ParseFloat(*s); }));
        return Value(Parse([&] { return InvariantNumber::ParseDouble(*s); }));
    }
    if (const bool* b = value.GetIf<bool>())
        d = *b ? 1.0 : 0.0;
    else if (!value.GetFloating(d))
        return std::nullopt;
    if (single) {
        if (std::isfinite(d) && std::abs(d) > static_cast<double>(std::numeric_limits<float>::max()))
            Overflow(target);
        return Value(static_cast<float>(d));
    }
    return Value(d);
}

std::optional<Value> ToBool(const Value& value)
{
    if (const bool* b = value.GetIf<bool>())
        return Value(*b);
    if (const std::string* s = value.GetIf<std::string>())
        return Value(Parse([&] { return InvariantNumber::ParseBool(*s); }));
    double d = 0;
    if (value.IsNumber() && value.GetFloating(d))
        return Value(d != 0.0);
    return std::nullopt;
}

} // namespace

Value StandardConversion::MakeInteger(TypeKind kind, std::int64_t v)
{
    auto check = [&](bool fits) {
        if (!fits)
            throw OverflowError("Value was either too large or too small for the target integer.");
    };
    switch (kind) {
    case TypeKind::Int8:
        check(Fits<std::int8_t>(v));
        return Value(static_cast<std::int8_t>(v));
    case TypeKind::Int16:
        check(Fits<std::int16_t>(v));
        return Value(static_cast<std::int16_t>(v));
    case TypeKind::Int32:
        check(Fits<std::int32_t>(v));
        return Value(static_cast<std::int32_t>(v));
    case TypeKind::Int64:
        return Value(v);
    default:
        check(v >= 0);
        return MakeUnsigned(kind, static_cast<std::uint64_t>(v));
    }
}

Value StandardConversion::MakeUnsigned(TypeKind kind, std::uint64_t v)
{
    auto check = [&](bool fits) {
        if (!fits)
            throw OverflowError("Value was either too large or too small for the target integer.");
    };
    switch (kind) {
    case TypeKind::UInt8:
        check(std::in_range<std::uint8_t>(v));
        return Value(static_cast<std::uint8_t>(v));
    case TypeKind::UInt16:
        check(std::in_range<std::uint16_t>(v));
        return Value(static_cast<std::uint16_t>(v));
    case TypeKind::UInt32:
        check(std::in_range<std::uint32_t>(v));
        return Value(static_cast<std::uint32_t>(v));
    case TypeKind::UInt64:
        return Value(v);
    default:
        check(v <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()));
        return MakeInteger(kind, static_cast<std::int64_t>(v));
    }
}

std::optional<Value> StandardConversion::Convert(const Value& value, const TypeInfo& target)
{
    const TypeInfo* t = &target;
    if (t->IsNullable()) {
        if (value.IsAbsent())
            return Value();
        t = t->UnderlyingType();
        if (!t)
            return std::nullopt;
    }
    if (value.IsAbsent())
        return std::nullopt;
    if (t->IsString()) {
        if (value.IsString() || value.IsNumber() || value.Tag() == ValueTag::Bool)
            return Value(value.ToString());
        return std::nullopt;
    }
    if (value.IsNumber() || value.IsString() || value.Tag() == ValueTag::Bool ||
        (value.Tag() == ValueTag::Enum && t->IsInteger())) {
        if (t->IsBool())
            return ToBool(value);
        if (t->IsInteger())
            return ToInteger(value, *t);
        if (t->IsFloatingPoint())
            return ToFloating(value, *t);
    }
    return std::nullopt;
}

std::optional<std::int64_t> StandardConversion::ParseEnum(const TypeInfo& enumType, std::string_view text)
{
    std::string_view trimmed = CsvHelper::Trim(text);
    if (trimmed.empty())
        return std::nullopt;
    char first = trimmed.front();
    if ((first >= '0' && first <= '9') || first == '-' || first == '+') {
        try {
            return InvariantNumber::ParseInt64(trimmed);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    std::int64_t result = 0;
    for (const std::string& name : CsvHelper::GetStrings(trimmed)) {
        auto v = enumType.EnumValueOf(name);
        if (!v)
            return std::nullopt;
        result |= *v;
    }
    return result;
}

} // namespace Corvane::Xml::Utils
