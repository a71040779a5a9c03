#pragma once
// Comma-separated strings and enumeration parsing.
#include <string>
#include <vector>

namespace Game::Utils {

class StringUtils
{
public:
    // Splits at every ',' dropping empty pieces, then trims each piece (a piece of blanks
    // becomes an empty string).
    static std::vector<std::string> SplitCSV(const std::string& csv);
    static std::string JoinCSV(const std::vector<std::string>& values);
};

} // namespace Game::Utils
