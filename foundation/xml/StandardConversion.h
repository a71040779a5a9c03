#pragma once
// The standard conversions between text, Booleans and numbers, in one fixed number format,
// and enumeration names: the registry's own conversion (Engine::Reflect::Convert), limited to
// the kinds the standard conversion knows.
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/Value.h"

namespace Corvane::Xml::Utils {

class StandardConversion
{
public:
    // The value as the target (a nullable's underlying type for a nullable; absent stays absent)
    // when a standard conversion exists between the two: text, Booleans, the integer widths,
    // float and double. Nothing when none exists. A text of the wrong form throws
    // Engine::Reflect::FormatError, a number out of range Engine::Reflect::OverflowError.
    static std::optional<Engine::Reflect::Value> Convert(const Engine::Reflect::Value& value,
                                                         const Engine::Reflect::TypeInfo& target);

    // An enumeration value from a member name (exact case), a decimal number, or names joined
    // with ',' (their values or-ed together). Nothing when a name is unknown.
    static std::optional<std::int64_t> ParseEnum(const Engine::Reflect::TypeInfo& enumType, std::string_view text);
};

} // namespace Corvane::Xml::Utils
