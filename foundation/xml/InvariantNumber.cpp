#include "foundation/xml/InvariantNumber.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace Corvane::Xml::Utils {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

[[noreturn]] void Bad()
{
    throw std::invalid_argument(InvariantNumber::FormatMessage);
}

// Splits off the sign; what follows must be non-empty.
bool TakeSign(std::string_view& s)
{
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty())
        Bad();
    return negative;
}

bool AllDigits(std::string_view s)
{
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return !s.empty();
}

} // namespace

std::uint64_t InvariantNumber::ParseUInt64(std::string_view text)
{
    std::string_view s = Trim(text);
    bool negative = TakeSign(s);
    if (!AllDigits(s))
        Bad();
    std::uint64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec == std::errc::result_out_of_range || (negative && v != 0))
        throw std::out_of_range(OverflowMessage);
    if (ec != std::errc() || end != s.data() + s.size())
        Bad();
    return v;
}

std::int64_t InvariantNumber::ParseInt64(std::string_view text)
{
    std::string_view s = Trim(text);
    bool negative = TakeSign(s);
    if (!AllDigits(s))
        Bad();
    std::uint64_t magnitude = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude);
    if (ec == std::errc::result_out_of_range)
        throw std::out_of_range(OverflowMessage);
    if (ec != std::errc() || end != s.data() + s.size())
        Bad();
    constexpr std::uint64_t maxPositive = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (negative) {
        if (magnitude > maxPositive + 1)
            throw std::out_of_range(OverflowMessage);
        return magnitude == maxPositive + 1 ? std::numeric_limits<std::int64_t>::min()
                                            : -static_cast<std::int64_t>(magnitude);
    }
    if (magnitude > maxPositive)
        throw std::out_of_range(OverflowMessage);
    return static_cast<std::int64_t>(magnitude);
}

int InvariantNumber::ParseInt32(std::string_view text)
{
    return ParseInteger<int>(text);
}

double InvariantNumber::ParseDouble(std::string_view text)
{
    std::string_view s = Trim(text);
    bool negative = TakeSign(s);
    // Only digits, one '.', and an exponent: no hex, no "inf" or "nan", no second sign.
    std::size_t i = 0, digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
            ++i, ++digits;
    }
    if (digits == 0)
        Bad();
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        if (i >= s.size() || !AllDigits(s.substr(i)))
            Bad();
        i = s.size();
    }
    if (i != s.size())
        Bad();
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec == std::errc::result_out_of_range) {
        // Too small rounds to zero; too large is out of range.
        std::string copy(s);
        if (std::abs(std::strtod(copy.c_str(), nullptr)) >= 1.0)
            throw std::out_of_range(OverflowMessage);
        v = 0;
    } else if (ec != std::errc() || end != s.data() + s.size()) {
        Bad();
    }
    return negative ? -v : v;
}

float InvariantNumber::ParseFloat(std::string_view text)
{
    double v = ParseDouble(text);
    if (std::abs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        throw std::out_of_range(OverflowMessage);
    return static_cast<float>(v);
}

bool InvariantNumber::ParseBool(std::string_view text)
{
    std::string_view s = Trim(text);
    auto equals = [&](std::string_view word) {
        if (s.size() != word.size())
            return false;
        for (std::size_t i = 0; i < s.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(s[i])) != word[i])
                return false;
        return true;
    };
    if (equals("true"))
        return true;
    if (equals("false"))
        return false;
    throw std::invalid_argument("String was not recognized as a valid Boolean.");
}

} // namespace Corvane::Xml::Utils
