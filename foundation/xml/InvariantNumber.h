#pragma once
// Numbers in configuration text, read in one fixed format whatever the device's locale:
// optional blanks around, an optional sign, decimal digits, '.' as the decimal point and an
// optional exponent (the registry's readers, Engine::Reflect::Convert). A wrong form throws
// std::invalid_argument, a value out of range std::out_of_range.
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <type_traits>

namespace Corvane::Xml::Utils {

class InvariantNumber
{
public:
    static std::int64_t ParseInt64(std::string_view text);
    static std::uint64_t ParseUInt64(std::string_view text);
    // Checked against the target width.
    static int ParseInt32(std::string_view text);
    static double ParseDouble(std::string_view text);
    static float ParseFloat(std::string_view text);
    // "true" or "false" in any letter case.
    static bool ParseBool(std::string_view text);

    template <typename T> static T ParseInteger(std::string_view text)
    {
        if constexpr (std::is_signed_v<T>) {
            std::int64_t v = ParseInt64(text);
            if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                v > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
                throw std::out_of_range(OverflowMessage);
            return static_cast<T>(v);
        } else {
            std::uint64_t v = ParseUInt64(text);
            if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                throw std::out_of_range(OverflowMessage);
            return static_cast<T>(v);
        }
    }

    static constexpr const char* FormatMessage = "Input string was not in a correct format.";
    static constexpr const char* OverflowMessage = "Value was either too large or too small for the target type.";
};

} // namespace Corvane::Xml::Utils
