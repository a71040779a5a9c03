/*
 * Stands in front of the registry's converter and lets through only the pairs of kinds it accepts.
 * An empty optional tells the caller that no conversion applies, while errors raised by the
 * converter in Convert pass through unchanged.
 */
#include "foundation/xml/StandardConversion.h"

#include "engine/reflect/Convert.h"
#include "engine/reflect/ReflectError.h"

namespace Corvane::Xml::Utils {

using Engine::Reflect::TypeInfo;
using Engine::Reflect::Value;
using Engine::Reflect::ValueTag;

std::optional<Value> StandardConversion::Convert(const Value& value, const TypeInfo& target)
{
    const TypeInfo* t = &target;
    if (t->IsNullable()) {
        // A present optional holding an absent value: the conversion succeeded, unlike the nullopt
        // returned for an absent value and a plain target.
        if (value.IsAbsent())
            return Value();
        t = t->UnderlyingType();
        if (!t)
            return std::nullopt;
    }
    if (value.IsAbsent())
        return std::nullopt;
    // Only text, Booleans and numbers convert among themselves here (and an enumeration to an integer).
    bool plain = value.IsNumber() || value.IsString() || value.Tag() == ValueTag::Bool;
    // For example, an enumeration passes for an integer target but not for a string one, where
    // only plain values do.
    if (t->IsString() ? !plain : !(plain || (value.Tag() == ValueTag::Enum && t->IsInteger())))
        return std::nullopt;
    if (!t->IsString() && !t->IsPrimitive())
        return std::nullopt;
    return Engine::Reflect::Convert::ToType(value, *t);
}

std::optional<std::int64_t> StandardConversion::ParseEnum(const TypeInfo& enumType, std::string_view text)
{
    try {
        return Engine::Reflect::Convert::ParseEnum(text, enumType);
    } catch (const Engine::Reflect::ReflectError&) {
        return std::nullopt;
    }
}

} // namespace Corvane::Xml::Utils
