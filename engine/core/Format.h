#pragma once
// Composite formatting of texts like "Running {0}" or "{0:D2}:{1:D2}".
// Supported: {N}, {N:Dk} (integer, zero-padded to k digits, sign first), {N:Fk} (fixed, k decimals).
// "{{" and "}}" are literal braces. Numbers use the invariant format.
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

namespace detail {
struct FormatArg
{
    std::string text; // the default text form
    bool isInteger = false;
    bool isFloat = false;
    long long integer = 0;
    double floating = 0;
};

template <typename T> FormatArg MakeFormatArg(const T& v)
{
    FormatArg a;
    if constexpr (std::is_same_v<T, bool>) {
        a.text = v ? "True" : "False";
    } else if constexpr (std::is_integral_v<T>) {
        a.isInteger = true;
        a.integer = static_cast<long long>(v);
        a.text = std::to_string(v);
    } else if constexpr (std::is_enum_v<T>) {
        a.isInteger = true;
        a.integer = static_cast<long long>(v);
        a.text = std::to_string(a.integer);
    } else if constexpr (std::is_floating_point_v<T>) {
        a.isFloat = true;
        a.floating = static_cast<double>(v);
        std::ostringstream os;
        os.imbue(std::locale::classic());
        os << v;
        a.text = os.str();
    } else if constexpr (std::is_convertible_v<T, std::string_view>) {
        a.text = std::string(std::string_view(v));
    } else {
        std::ostringstream os;
        os.imbue(std::locale::classic());
        os << v;
        a.text = os.str();
    }
    return a;
}

std::string FormatImpl(std::string_view fmt, const std::vector<FormatArg>& args);
} // namespace detail

template <typename... Args> std::string Format(std::string_view fmt, const Args&... args)
{
    std::vector<detail::FormatArg> list{detail::MakeFormatArg(args)...};
    return detail::FormatImpl(fmt, list);
}

} // namespace Engine
