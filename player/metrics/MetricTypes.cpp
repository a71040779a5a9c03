/*
 * Writes metric values as text, sending floats and decimals through one number formatter that
 * ignores the device's locale.
 */
#include "player/metrics/MetricTypes.h"

#include <charconv>
#include <cmath>

namespace Game::Metrics {

std::string DecimalText(double value)
{
    // Infinity and NaN would otherwise be written as words.
    if (!std::isfinite(value))
        return "0";
    char buffer[64];
    // Gives the shortest text that reads back as the same double, such as 0.5, which fits easily
    // in the buffer.
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, ptr) : "0";
}

std::string ToText(const PropertyValue& value)
{
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            // The last branch serves the string; a new variant type needs its own branch unless it
            // converts to one.
            if constexpr (std::is_same_v<T, int>)
                return std::to_string(v);
            else if constexpr (std::is_same_v<T, bool>)
                return v ? "True" : "False";
            else if constexpr (std::is_same_v<T, float>)
                return DecimalText(static_cast<double>(v));
            else if constexpr (std::is_same_v<T, Decimal>)
                return DecimalText(v.value);
            else if constexpr (std::is_same_v<T, EnumValue>)
                return v.name;
            else
                return v;
        },
        value);
}

} // namespace Game::Metrics
