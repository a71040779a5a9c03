/*
 * Expands numbered placeholders from arguments already turned into FormatArg values. FormatImpl
 * scans the text once from left to right, copies plain characters, and splits each placeholder
 * into an index and a spec that FormatOne applies. A placeholder that cannot be resolved is copied
 * unchanged instead of raising an error.
 */
#include "engine/core/Format.h"

#include <cstdio>
#include <cstdlib>

namespace Engine::detail {

namespace {
std::string FormatOne(const FormatArg& a, std::string_view spec)
{
    if (spec.empty())
        return a.text;
    char kind = spec[0];
    // A bare letter leaves -1, which means no padding for D and two decimals for F and N.
    int width = spec.size() > 1 ? std::atoi(std::string(spec.substr(1)).c_str()) : -1;
    if ((kind == 'D' || kind == 'd') && a.isInteger) {
        long long v = a.integer;
        std::string digits = std::to_string(v < 0 ? -v : v);
        // The width counts digits only and the sign goes on afterwards, so -5 with D3 becomes
        // -005.
        if (width > 0 && static_cast<int>(digits.size()) < width)
            digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
        return (v < 0 ? "-" : "") + digits;
    }
    // N is treated exactly like F, so it adds no group separators.
    if (kind == 'F' || kind == 'f' || kind == 'N' || kind == 'n') {
        double v = a.isInteger ? static_cast<double>(a.integer) : a.floating;
        if (!a.isInteger && !a.isFloat)
            return a.text;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*f", width < 0 ? 2 : width, v);
        return buf;
    }
    return a.text;
}
} // namespace

std::string FormatImpl(std::string_view fmt, const std::vector<FormatArg>& args)
{
    std::string out;
    out.reserve(fmt.size() + 16);
    for (std::size_t i = 0; i < fmt.size(); ++i) {
        char c = fmt[i];
        if (c == '{') {
            if (i + 1 < fmt.size() && fmt[i + 1] == '{') {
                out += '{';
                ++i;
                continue;
            }
            auto close = fmt.find('}', i);
            if (close == std::string_view::npos) {
                out.append(fmt.substr(i));
                break;
            }
            // For {0:D2} at i = 0, close is 5, inner is 0:D2, index ends up as 0 and spec as D2.
            std::string_view inner = fmt.substr(i + 1, close - i - 1);
            std::string_view spec;
            auto colon = inner.find(':');
            std::string_view index = inner.substr(0, colon);
            if (colon != std::string_view::npos)
                spec = inner.substr(colon + 1);
            // An alignment after a comma is dropped, so {0,8} gives the same text as {0}.
            auto comma = index.find(',');
            index = index.substr(0, comma);
            bool numeric = !index.empty();
            for (char d : index)
                numeric = numeric && d >= '0' && d <= '9';
            std::size_t n = numeric ? static_cast<std::size_t>(std::atoi(std::string(index).c_str())) : 0;
            if (numeric && n < args.size())
                out += FormatOne(args[n], spec);
            else
                out.append(fmt.substr(i, close - i + 1));
            // The loop's own increment then steps past the closing brace.
            i = close;
        } else if (c == '}' && i + 1 < fmt.size() && fmt[i + 1] == '}') {
            out += '}';
            ++i;
        } else {
            // A lone closing brace also lands here and is kept as it is.
            out += c;
        }
    }
    return out;
}

} // namespace Engine::detail
