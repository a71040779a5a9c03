#include "foundation/core/StringUtils.h"

namespace Game::Utils {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

std::vector<std::string> StringUtils::SplitCSV(const std::string& csv)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= csv.size()) {
        std::size_t comma = csv.find(',', start);
        if (comma == std::string::npos)
            comma = csv.size();
        if (comma > start) {
            std::size_t b = start, e = comma;
            while (b < e && IsBlank(csv[b]))
                ++b;
            while (e > b && IsBlank(csv[e - 1]))
                --e;
            pieces.push_back(csv.substr(b, e - b));
        }
        start = comma + 1;
    }
    return pieces;
}

std::string StringUtils::JoinCSV(const std::vector<std::string>& values)
{
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i)
            out += ',';
        out += values[i];
    }
    return out;
}

} // namespace Game::Utils
