/*
 * Turns a Value into another registered type, on top of plain text readers that can also be called
 * alone. Convert::ToType settles absent and already fitting values first, then picks a helper by
 * the target type; list, dictionary and nullable targets call it again for their items or
 * underlying type. Integer results pass a range check before they are narrowed, whichever kind
 * they come from. Failures leave as exceptions: FormatError for malformed text, OverflowError for
 * range, InvalidCastError where two kinds have no conversion. Nothing is kept between calls.
 */
#include "engine/reflect/Convert.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/reflect/Registry.h"

namespace Engine::Reflect {

namespace {

// Folds only A to Z, so the result does not depend on the locale; any other byte must match
// exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y)
            return false;
    }
    return true;
}

// The readers pass their own argument rather than the trimmed view, so the message shows the text
// with its blanks. Being noreturn, it lets functions such as ParseBool end on this call without a
// return value.
[[noreturn]] void BadFormat(std::string_view text, const std::string& what)
{
    throw FormatError("\"" + std::string(text) + "\" is not a valid " + what);
}

// Reads an optionally signed decimal integer as its sign and magnitude.
void ParseMagnitude(std::string_view text, const char* what, bool& negative, std::uint64_t& magnitude)
{
    // Keeping the sign apart lets one reader serve both 64-bit ranges: "-9223372036854775808" has
    // a magnitude that no positive std::int64_t can hold. The callers apply their own limits
    // afterwards.
    std::string_view s = Convert::Trim(text);
    negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    if (s.empty() || s[0] < '0' || s[0] > '9')
        BadFormat(text, what);
    auto result = std::from_chars(s.data(), s.data() + s.size(), magnitude);
    // A number past 2^64 - 1 counts as an overflow only when nothing but digits follows;
    // "99999999999999999999x" is malformed and raises FormatError instead.
    if (result.ec == std::errc::result_out_of_range) {
        // All digits, but too many of them.
        const char* p = result.ptr;
        while (p != s.data() + s.size() && *p >= '0' && *p <= '9')
            ++p;
        if (p != s.data() + s.size())
            BadFormat(text, what);
        throw OverflowError("\"" + std::string(text) + "\" is outside the range of " + what);
    }
    if (result.ec != std::errc() || result.ptr != s.data() + s.size())
        BadFormat(text, what);
}

// Whether a number text that does not fit a floating-point type is too large (rather than too
// small): the decimal exponent of its first significant digit is not negative.
bool TooLarge(std::string_view digits)
{
    // Expects unsigned text whose form ParseFloating has already checked. In "0.001e5" the digits
    // after the point bring leading to -3 and the exponent adds 5, so the result is 2 and the
    // number counts as large. "123.4" gives 2, while "1e-400" gives -400 and counts as small.
    std::int64_t leading = 0; // exponent of the first significant digit, before the 'e' part
    bool seen = false, point = false;
    std::size_t i = 0;
    for (; i < digits.size() && digits[i] != 'e' && digits[i] != 'E'; ++i) {
        if (digits[i] == '.') {
            point = true;
        } else if (!seen && digits[i] != '0') {
            seen = true;
            if (point)
                --leading;
        } else if (seen && !point) {
            ++leading;
        } else if (!seen && point) {
            --leading;
        }
    }
    std::int64_t exponent = 0;
    bool negative = false;
    if (i < digits.size()) {
        ++i;
        if (i < digits.size() && (digits[i] == '+' || digits[i] == '-'))
            negative = digits[i++] == '-';
        // The cap keeps a very long exponent from overflowing the integer; a million is already
        // far beyond what float or double can reach.
        for (; i < digits.size(); ++i)
            exponent = std::min<std::int64_t>(exponent * 10 + (digits[i] - '0'), 1000000);
    }
    return leading + (negative ? -exponent : exponent) >= 0;
}

// One fixed form, whatever the device's locale: an optional sign, decimal digits with an optional
// '.', an optional exponent; or "Infinity" and "NaN", the text forms of those values. A number too
// large for F raises OverflowError, one too small reads as zero.
template <typename F> F ParseFloating(std::string_view text, const char* what)
{
    std::string_view s = Convert::Trim(text);
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    if (s == "Infinity")
        return negative ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
    if (s == "NaN")
        return std::numeric_limits<F>::quiet_NaN();
    // The form is checked by hand because from_chars alone would also take spellings such as "inf"
    // and "nan". Digits are counted on both sides of the point, so "5." and ".5" pass while "."
    // fails.
    std::size_t i = 0, digits = 0;
    auto isDigit = [&](std::size_t k) { return k < s.size() && s[k] >= '0' && s[k] <= '9'; };
    for (; isDigit(i); ++i)
        ++digits;
    if (i < s.size() && s[i] == '.')
        for (++i; isDigit(i); ++i)
            ++digits;
    if (digits == 0)
        BadFormat(text, what);
    // The letter needs at least one digit after its optional sign: "1e5" and "1e-5" pass, "1e" and
    // "1e+" do not.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        if (!isDigit(i))
            BadFormat(text, what);
        while (isDigit(i))
            ++i;
    }
    if (i != s.size())
        BadFormat(text, what);
    F out{};
    // Reading straight into F rounds a float once, not first to double and then again. The sign is
    // already gone from s, which matters for '+' because from_chars does not accept it.
    auto result = std::from_chars(s.data(), s.data() + s.size(), out, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        if (TooLarge(s))
            throw OverflowError("\"" + std::string(text) + "\" is outside the range of " + what);
        // The sign is still applied below, so "-1e-400" ends as negative zero.
        out = 0;
    } else if (result.ec != std::errc() || result.ptr != s.data() + s.size()) {
        BadFormat(text, what);
    }
    return negative ? -out : out;
}

// The number as the stored type T of an integer kind, or none when T is no integer or the number
// is outside its range.
template <typename T> std::optional<Value> IntegerAs(std::int64_t s)
{
    // The test must be made at compile time: std::in_range does not compile for bool or
    // floating-point types, yet MakeInteger instantiates this template for each built-in kind. It
    // compares by value, so -1 is outside an unsigned type instead of wrapping to a large number.
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        if (std::in_range<T>(s))
            return Value(static_cast<T>(s));
    }
    return std::nullopt;
}

// An integer value of the kind from a signed number; OverflowError outside its range.
Value MakeInteger(TypeKind kind, std::int64_t s, const TypeInfo& type)
{
    // Stays empty when the number does not fit, as with 300 for UInt8, and also when the kind is
    // no integer. Both end in the same OverflowError, so callers should pass only integer kinds.
    std::optional<Value> out;
    switch (kind) {
#define ENGINE_REFLECT_KIND_CASE(name, stored)                                                                         \
    case TypeKind::name:                                                                                               \
        out = IntegerAs<stored>(s);                                                                                    \
        break;
        ENGINE_REFLECT_BUILTIN_KINDS(ENGINE_REFLECT_KIND_CASE)
#undef ENGINE_REFLECT_KIND_CASE
    default:
        break;
    }
    if (!out)
        throw OverflowError("The value " + std::to_string(s) + " is outside the range of " + type.FullName());
    return *out;
}

// UInt64 is the one kind that can hold more than 2^63 - 1, so it is stored at once. For the other
// kinds a larger number is out of range anyway, and whatever remains fits the signed path.
Value MakeUnsigned(TypeKind kind, std::uint64_t u, const TypeInfo& type)
{
    if (kind == TypeKind::UInt64)
        return Value(u);
    if (!std::in_range<std::int64_t>(u))
        throw OverflowError("The value " + std::to_string(u) + " is outside the range of " + type.FullName());
    return MakeInteger(kind, static_cast<std::int64_t>(u), type);
}

// Joins the two results of ParseMagnitude. "-5" reaches MakeInteger as -5 and is refused there for
// unsigned kinds, while "-0" gives them a plain 0.
Value MakeFromMagnitude(bool negative, std::uint64_t magnitude, const TypeInfo& type)
{
    if (!negative)
        return MakeUnsigned(type.Kind(), magnitude, type);
    constexpr std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1;
    if (magnitude > limit)
        throw OverflowError("The value -" + std::to_string(magnitude) + " is outside the range of " + type.FullName());
    // The lowest std::int64_t has no positive counterpart, so its magnitude of 2^63 is matched on
    // its own; casting it first and negating would not give a dependable result.
    std::int64_t s =
        magnitude == limit ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(magnitude);
    return MakeInteger(type.Kind(), s, type);
}

// A floating-point number rounded half to even into the integer kind.
Value MakeFromFloating(double d, const TypeInfo& type)
{
    // With the default rounding mode, 2.5 gives 2 and 3.5 gives 4. NaN and the infinities come
    // through unchanged and are refused by the next test.
    double r = std::nearbyint(d);
    if (!std::isfinite(r))
        throw OverflowError("The value " + Value(d).ToString() + " is outside the range of " + type.FullName());
    if (type.Kind() == TypeKind::UInt64) {
        // The upper bound is 2^64 and is excluded with >=, because the largest std::uint64_t has
        // no exact double and would round up to it. The test must precede the cast, which is
        // undefined outside the range. An input of -0.4 has become negative zero, which is not
        // below 0, and gives 0.
        if (r < 0 || r >= 18446744073709551616.0)
            throw OverflowError("The value " + Value(d).ToString() + " is outside the range of " + type.FullName());
        return Value(static_cast<std::uint64_t>(r));
    }
    // -2^63 is an exact double and belongs to the range while 2^63 does not, hence < on one side
    // and >= on the other. Narrower kinds meet their own limits in MakeInteger.
    if (r < -9223372036854775808.0 || r >= 9223372036854775808.0)
        throw OverflowError("The value " + Value(d).ToString() + " is outside the range of " + type.FullName());
    return MakeInteger(type.Kind(), static_cast<std::int64_t>(r), type);
}

// A value may have no type to name, in which case the message says "this value" instead.
[[noreturn]] void NoConversion(const Value& value, const TypeInfo& type)
{
    const TypeInfo* from = value.Type();
    throw InvalidCastError("Cannot convert " + (from ? from->FullName() : std::string("this value")) + " " +
                           value.ToString() + " to " + type.FullName());
}

Value ToInteger(const Value& value, const TypeInfo& type)
{
    if (const std::string* s = value.GetIf<std::string>()) {
        bool negative = false;
        std::uint64_t magnitude = 0;
        ParseMagnitude(*s, type.FullName().c_str(), negative, magnitude);
        return MakeFromMagnitude(negative, magnitude, type);
    }
    if (const bool* b = value.GetIf<bool>())
        return MakeInteger(type.Kind(), *b ? 1 : 0, type);
    // The whole-number readings are tried before the floating one, since a double holds all
    // integers exactly only up to 2^53 and a larger 64-bit number could change on the way.
    std::int64_t s = 0;
    std::uint64_t u = 0;
    if (value.GetSigned(s))
        return MakeInteger(type.Kind(), s, type);
    if (value.GetUnsigned(u))
        return MakeUnsigned(type.Kind(), u, type);
    double d = 0;
    if (value.GetFloating(d))
        return MakeFromFloating(d, type);
    NoConversion(value, type);
}

Value ToFloating(const Value& value, const TypeInfo& type)
{
    bool single = type.Kind() == TypeKind::Float;
    // Text goes to the reader of the target's own precision, so "1e39" overflows for float but not
    // for double.
    if (const std::string* s = value.GetIf<std::string>())
        return single ? Value(Convert::ParseFloat(*s)) : Value(Convert::ParseDouble(*s));
    if (const bool* b = value.GetIf<bool>())
        return single ? Value(*b ? 1.0f : 0.0f) : Value(*b ? 1.0 : 0.0);
    double d = 0;
    // An enumeration value is refused here before its number is even tried; ToInteger has no such
    // test.
    if (value.Tag() == ValueTag::Enum || !value.GetFloating(d))
        NoConversion(value, type);
    if (!single)
        return Value(d);
    // Only finite numbers can be too large; infinity and NaN carry over to float. The check comes
    // before the cast because casting a double beyond the range of float is undefined.
    if (std::isfinite(d) && std::abs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        throw OverflowError("The value " + Value(d).ToString() + " is outside the range of " + type.FullName());
    return Value(static_cast<float>(d));
}

// Text must spell true or false, so "1" raises FormatError although the number 1 gives true. NaN
// also gives true, as it compares unequal to 0.
Value ToBool(const Value& value, const TypeInfo& type)
{
    if (const std::string* s = value.GetIf<std::string>())
        return Value(Convert::ParseBool(*s));
    double d = 0;
    if (value.Tag() != ValueTag::Enum && value.GetFloating(d))
        return Value(d != 0);
    NoConversion(value, type);
}

Value ToVector(const Value& value, const TypeInfo& type)
{
    const std::string* s = value.GetIf<std::string>();
    if (!s)
        NoConversion(value, type);
    std::vector<float> n = Convert::ParseFloatList(*s);
    // Padding or cutting to four makes every index below valid: "1,2" becomes 1, 2, 0, 0 and a
    // blank text becomes four zeros. Surplus numbers are dropped only after parsing, so a
    // malformed fifth piece still raises FormatError.
    n.resize(4, 0.0f);
    switch (type.Kind()) {
    case TypeKind::Vector2:
        return Value(glm::vec2(n[0], n[1]));
    case TypeKind::Vector3:
        return Value(glm::vec3(n[0], n[1], n[2]));
    default:
        return Value(glm::vec4(n[0], n[1], n[2], n[3]));
    }
}

Value ToList(const Value& value, const TypeInfo& type)
{
    // Without an item type the items are taken over unconverted, and pieces of text stay text.
    const TypeInfo* item = type.ItemType();
    Value out = Value::NewList(&type);
    ListValue& list = *out.AsList();
    if (const ListValue* from = value.AsList()) {
        for (const Value& v : from->items)
            list.Add(item ? Convert::ToType(v, *item) : v);
        return out;
    }
    if (const std::string* s = value.GetIf<std::string>()) {
        std::string_view text = Convert::Trim(*s);
        if (text.empty())
            return out;
        std::size_t start = 0;
        // Each pass takes the text up to the next comma, and the last one takes the rest. Empty
        // pieces are kept: "1,,2" gives three, so a list of int raises FormatError on the middle
        // one.
        while (true) {
            std::size_t comma = text.find(',', start);
            std::string_view piece = Convert::Trim(
                text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
            list.Add(item ? Convert::ToType(Value(piece), *item) : Value(piece));
            if (comma == std::string_view::npos)
                break;
            start = comma + 1;
        }
        return out;
    }
    NoConversion(value, type);
}

Value ToDictionary(const Value& value, const TypeInfo& type)
{
    const DictValue* from = value.AsDictionary();
    if (!from)
        NoConversion(value, type);
    Value out = Value::NewDictionary(&type);
    DictValue& dict = *out.AsDictionary();
    // Keys and values are converted independently, and each is kept as it is when the type does
    // not name a key or value type. An entry that fails to convert ends the whole conversion,
    // leaving the source untouched.
    for (const auto& [key, v] : from->entries) {
        Value k = type.KeyType() ? Convert::ToType(key, *type.KeyType()) : key;
        dict.Set(std::move(k), type.ValueType() ? Convert::ToType(v, *type.ValueType()) : v);
    }
    return out;
}

// The value kind that stores each built-in type kind (enumerations are told apart by their type).
bool StoredAs(ValueTag tag, TypeKind kind)
{
    if (kind == TypeKind::Enum)
        return false;
    switch (kind) {
#define ENGINE_REFLECT_KIND_CASE(name, type)                                                                           \
    case TypeKind::name:                                                                                               \
        return tag == ValueTag::name;
        ENGINE_REFLECT_BUILTIN_KINDS(ENGINE_REFLECT_KIND_CASE)
#undef ENGINE_REFLECT_KIND_CASE
    default:
        return false;
    }
}

} // namespace

bool Convert::IsInstanceOf(const Value& value, const TypeInfo& type)
{
    if (value.IsAbsent())
        return false;
    if (type.Kind() == TypeKind::Any)
        return true;
    if (StoredAs(value.Tag(), type.Kind()))
        return true;
    switch (value.Tag()) {
    case ValueTag::Enum:
        return value.GetIf<EnumValue>()->type == &type;
    case ValueTag::Object: {
        const ObjectRef& ref = *value.AsObject();
        // The registered type is asked first. The C++ cast then covers references that carry no
        // type, or whose type does not lead to the requested one.
        if (ref.type && ref.type->IsA(type))
            return true;
        return type.CppType() && ref.CastTo(*type.CppType()) != nullptr;
    }
    case ValueTag::EngineObject: {
        Object* o = value.AsEngineObject();
        return o && type.FromEngineObject(o) != nullptr;
    }
    case ValueTag::List:
    case ValueTag::Dictionary: {
        // Only the container's own type counts, not its contents. A list without a type is no
        // instance of a list of int even when its items are all ints, so ToType builds a new one.
        const TypeInfo* t = value.Type();
        return t && t->IsA(type);
    }
    default:
        return false;
    }
}

// The order of the tests matters. The instance test comes before the conversions so that fitting
// values keep their identity and exact type, and text targets come early because any present value
// can be asked for its text form.
Value Convert::ToType(const Value& value, const TypeInfo& type)
{
    if (value.IsAbsent())
        return type.DefaultValue();
    if (IsInstanceOf(value, type))
        return value;
    if (type.IsString())
        return Value(value.ToString());
    // The result is a plain value of the underlying type, with no wrapper around it. If the
    // underlying type is not known, the value is returned unconverted.
    if (type.IsNullable())
        return type.UnderlyingType() ? ToType(value, *type.UnderlyingType()) : value;
    if (type.IsInteger())
        return ToInteger(value, type);
    if (type.IsFloatingPoint())
        return ToFloating(value, type);
    if (type.IsBool())
        return ToBool(value, type);
    if (type.IsEnum()) {
        if (const std::string* s = value.GetIf<std::string>())
            return Value(EnumValue{&type, ParseEnum(*s, type)});
        // The number is not compared with the declared names, so combined flags and unnamed values
        // pass.
        std::int64_t n = 0;
        if (value.GetSigned(n))
            return Value(EnumValue{&type, n});
        NoConversion(value, type);
    }
    if (type.IsVector())
        return ToVector(value, type);
    if (type.Kind() == TypeKind::Type) {
        if (const std::string* s = value.GetIf<std::string>()) {
            std::string_view name = Convert::Trim(*s);
            if (const TypeInfo* found = type.registry().Find(name))
                return Value(found);
            throw FormatError("Type " + std::string(name) + " not found");
        }
        NoConversion(value, type);
    }
    if (type.IsList())
        return ToList(value, type);
    if (type.IsDictionary())
        return ToDictionary(value, type);
    NoConversion(value, type);
}

// The result points into the caller's text and must not outlive it. For a blank text it is an
// empty view with a null data pointer, so callers check for emptiness before reading characters.
std::string_view Convert::Trim(std::string_view text)
{
    const char* blanks = " \t\r\n\v\f";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

bool Convert::ParseBool(std::string_view text)
{
    std::string_view s = Convert::Trim(text);
    if (EqualsIgnoreCase(s, "true"))
        return true;
    if (EqualsIgnoreCase(s, "false"))
        return false;
    BadFormat(text, "bool");
}

std::int64_t Convert::ParseInt64(std::string_view text)
{
    bool negative = false;
    std::uint64_t magnitude = 0;
    ParseMagnitude(text, "long", negative, magnitude);
    // The negative side reaches one further than the positive: magnitude 9223372036854775808 is
    // accepted with a minus sign, as the minimum, and overflows without one.
    constexpr std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (!negative && magnitude > limit)
        throw OverflowError("\"" + std::string(text) + "\" is outside the range of long");
    if (negative && magnitude > limit + 1)
        throw OverflowError("\"" + std::string(text) + "\" is outside the range of long");
    if (negative)
        return magnitude == limit + 1 ? std::numeric_limits<std::int64_t>::min()
                                      : -static_cast<std::int64_t>(magnitude);
    return static_cast<std::int64_t>(magnitude);
}

std::uint64_t Convert::ParseUInt64(std::string_view text)
{
    bool negative = false;
    std::uint64_t magnitude = 0;
    ParseMagnitude(text, "ulong", negative, magnitude);
    // A minus sign is refused only in front of a non-zero number, so "-0" reads as 0 and "-1"
    // raises OverflowError.
    if (negative && magnitude != 0)
        throw OverflowError("\"" + std::string(text) + "\" is outside the range of ulong");
    return magnitude;
}

double Convert::ParseDouble(std::string_view text)
{
    return ParseFloating<double>(text, "double");
}

float Convert::ParseFloat(std::string_view text)
{
    return ParseFloating<float>(text, "float");
}

std::vector<float> Convert::ParseFloatList(std::string_view text)
{
    std::vector<float> out;
    // Blank text has to be caught before the loop, which would otherwise hand ParseFloat an empty
    // piece and raise FormatError. A trailing comma does just that: "1," fails on its second
    // piece.
    if (Convert::Trim(text).empty())
        return out;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = text.find(',', start);
        out.push_back(
            ParseFloat(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
        if (comma == std::string_view::npos)
            return out;
        start = comma + 1;
    }
}

std::int64_t Convert::ParseEnum(std::string_view text, const TypeInfo& enumType)
{
    std::string_view s = Convert::Trim(text);
    if (s.empty())
        BadFormat(text, enumType.FullName());
    // A leading digit or sign makes the whole text one number, so numbers cannot be joined by
    // commas: "1,2" raises FormatError.
    if ((s[0] >= '0' && s[0] <= '9') || s[0] == '-' || s[0] == '+')
        return ParseInt64(s);
    std::int64_t value = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = s.find(',', start);
        std::string_view name =
            Convert::Trim(s.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        std::optional<std::int64_t> v = enumType.EnumValueOf(name);
        if (!v)
            throw FormatError("\"" + std::string(name) + "\" is not a value of " + enumType.FullName());
        // Joined names are combined bit by bit: names with the values 1 and 4 give 5, and
        // repeating a name changes nothing.
        value |= *v;
        if (comma == std::string_view::npos)
            return value;
        start = comma + 1;
    }
}

} // namespace Engine::Reflect
