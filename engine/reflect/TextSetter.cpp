/*
 * Finds, for a data member, a function that turns text into the member's C++ type and writes it
 * through a bare pointer. FindTextSetter matches the field type against a table built on first
 * use, then checks that the declared type is of a fitting kind. The setters for numbers and
 * Booleans try ReadPlain first and leave the rest to Convert::ToType. They cast the pointer
 * unchecked, so a setter must only get a field of the type it was found for.
 */
#include "engine/reflect/TextSetter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/reflect/Convert.h"
#include "engine/reflect/MemberInfo.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine::Reflect {

namespace {

void SetText(void* field, std::string_view text, const TypeInfo&)
{
    static_cast<std::string*>(field)->assign(text);
}

void SetOptionalText(void* field, std::string_view text, const TypeInfo&)
{
    // Empty text gives a present, empty string, not an absent one.
    static_cast<std::optional<std::string>*>(field)->emplace(text);
}

// The commonest forms, read directly: decimal digits with an optional '-' (few enough to fit an int64) within P's
// range, and the Boolean words as they are usually written. Nothing for anything else, which the conversion reads
// (or refuses with its own message).
template <typename P> std::optional<P> ReadPlain(std::string_view text)
{
    if constexpr (std::is_same_v<P, bool>) {
        if (text == "true" || text == "True")
            return true;
        if (text == "false" || text == "False")
            return false;
    } else if constexpr (std::is_integral_v<P>) {
        const bool negative = !text.empty() && text[0] == '-';
        const std::size_t first = negative ? 1 : 0;
        // Refuses empty text and a lone '-'. Eighteen nines stay below the int64 limit of about
        // 9.22e18, so the loop cannot overflow; leading zeros count towards the 18.
        if (text.size() == first || text.size() - first > 18)
            return std::nullopt;
        std::int64_t v = 0;
        for (std::size_t i = first; i < text.size(); ++i) {
            if (text[i] < '0' || text[i] > '9')
                return std::nullopt;
            v = v * 10 + (text[i] - '0');
        }
        if (negative)
            v = -v;
        // "300" for an unsigned char or "-5" for an unsigned type fails here and goes on to the
        // conversion.
        if (std::in_range<P>(v))
            return static_cast<P>(v);
    }
    // For float and double neither branch above applies, so their text is left to the conversion.
    return std::nullopt;
}

// The text converted as a text Value would be, then read as P (Value::As rules).
template <typename P> void SetPrimitive(void* field, std::string_view text, const TypeInfo& declared)
{
    // The conversion finishes before the assignment, so the field keeps its old value when it
    // throws.
    if (std::optional<P> plain = ReadPlain<P>(text))
        *static_cast<P*>(field) = *plain;
    else
        *static_cast<P*>(field) = Convert::ToType(Value(text), declared).As<P>();
}

template <typename P> void SetOptionalPrimitive(void* field, std::string_view text, const TypeInfo& declared)
{
    // Converts to the underlying type, since the result is read as a P and not as an optional.
    if (std::optional<P> plain = ReadPlain<P>(text))
        *static_cast<std::optional<P>*>(field) = *plain;
    else
        *static_cast<std::optional<P>*>(field) = Convert::ToType(Value(text), *declared.UnderlyingType()).As<P>();
}

struct Entry
{
    std::type_index type;
    TextSetter setter;
    // For the optional forms: the declared type is a nullable one.
    bool nullable;
};

template <typename P> void AddPrimitive(std::vector<Entry>& table)
{
    table.push_back({typeid(P), &SetPrimitive<P>, false});
    table.push_back({typeid(std::optional<P>), &SetOptionalPrimitive<P>, true});
}

const std::vector<Entry>& Table()
{
    // Entries go by C++ type, not width: long and long long are distinct to typeid even where they
    // are equally wide.
    static const std::vector<Entry> table = [] {
        std::vector<Entry> t;
        t.push_back({typeid(std::string), &SetText, false});
        t.push_back({typeid(std::optional<std::string>), &SetOptionalText, false});
        AddPrimitive<bool>(t);
        AddPrimitive<signed char>(t);
        AddPrimitive<unsigned char>(t);
        AddPrimitive<short>(t);
        AddPrimitive<unsigned short>(t);
        AddPrimitive<int>(t);
        AddPrimitive<unsigned int>(t);
        AddPrimitive<long>(t);
        AddPrimitive<unsigned long>(t);
        AddPrimitive<long long>(t);
        AddPrimitive<unsigned long long>(t);
        AddPrimitive<float>(t);
        AddPrimitive<double>(t);
        return t;
    }();
    return table;
}

} // namespace

TextSetter FindTextSetter(const MemberInfo& member)
{
    const TypeInfo* declared = member.DeclaredType();
    if (!declared || member.FieldType() == typeid(void))
        return nullptr;
    for (const Entry& e : Table()) {
        if (e.type != member.FieldType())
            continue;
        // An optional string is also declared as plain string, because detail::NullableTypeOf does
        // not wrap reference kinds.
        if (e.setter == &SetText || e.setter == &SetOptionalText)
            return declared->IsString() ? e.setter : nullptr;
        const TypeInfo* primitive = e.nullable ? declared->UnderlyingType() : declared;
        // An int field declared as an enumeration, for example, gets no setter.
        return primitive && primitive->IsPrimitive() && (!e.nullable || declared->IsNullable()) ? e.setter : nullptr;
    }
    return nullptr;
}

} // namespace Engine::Reflect
