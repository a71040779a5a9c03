/*
 * Splits and joins comma-separated text without any quoting, so a value containing a comma comes
 * back as several pieces.
 */
#include "foundation/core/StringUtils.h"

#include "engine/reflect/Convert.h"

namespace Game::Utils {

std::vector<std::string> StringUtils::SplitCSV(const std::string& csv)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // A start equal to the size is still a valid, empty last piece: "a,,b," gives "a" and "b", and
    // empty text gives nothing.
    while (start <= csv.size()) {
        std::size_t comma = csv.find(',', start);
        if (comma == std::string::npos)
            comma = csv.size();
        if (comma > start)
            pieces.emplace_back(Engine::Reflect::Convert::Trim(std::string_view(csv).substr(start, comma - start)));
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
