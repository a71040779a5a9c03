#pragma once
// The standard value conversion: text to typed values and between value kinds, culture-independent.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/Value.h"

namespace Engine::Reflect {

class TypeInfo;

class Convert
{
public:
    // Converts value to type:
    // - an absent value gives the type's default value;
    // - a value that already is of the type (or derives from or implements it) is returned as it is;
    // - to text: the value's text form (Value::ToString);
    // - a nullable type converts to its underlying type;
    // - numbers and bool from text ("12", " -3 ", "0.5", "1e3", "true"/"FALSE"), from another number
    //   (range-checked, a double too large for a float included; floating point to integer rounds
    //   half to even) or bool;
    // - an enumeration from a name (exact case), a number, or names joined by ',' (flags); or from a number;
    // - a vector from comma-separated numbers ("1,2" gives (1, 2) or (1, 2, 0)); extra numbers are ignored;
    // - a type from its name, looked up in the type's registry;
    // - a list from a list (each item converted) or from comma-separated text, each piece converted
    //   ("12" to a list of int gives [12]; an empty text gives an empty list);
    // - a dictionary from a dictionary, keys and values converted.
    // Raises FormatError (a text of the wrong form, an unknown enum or type name), OverflowError, or
    // InvalidCastError when no conversion exists between the two kinds.
    static Value ToType(const Value& value, const TypeInfo& type);
    static Value FromText(std::string_view text, const TypeInfo& type) { return ToType(Value(text), type); }

    // Whether the value already is of the type without conversion (derived classes included).
    static bool IsInstanceOf(const Value& value, const TypeInfo& type);

    // The text without the blanks (space, tab, line breaks, vertical tab, form feed) around it.
    static std::string_view Trim(std::string_view text);

    // Culture-independent readers; blanks around the text are allowed. Floating-point texts are
    // digits with an optional '.' and exponent, or "Infinity" and "NaN"; a number too small for
    // the type reads as zero.
    static bool ParseBool(std::string_view text);
    static std::int64_t ParseInt64(std::string_view text);
    static std::uint64_t ParseUInt64(std::string_view text);
    static double ParseDouble(std::string_view text);
    static float ParseFloat(std::string_view text);
    // Comma-separated numbers, each piece trimmed; a blank text gives none.
    static std::vector<float> ParseFloatList(std::string_view text);
    // The value of an enumeration name, number or ','-joined names.
    static std::int64_t ParseEnum(std::string_view text, const TypeInfo& enumType);
};

} // namespace Engine::Reflect
