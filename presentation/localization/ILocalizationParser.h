#pragma once
// Readers of text files into tables from upper-case text id to text.
#include <string>
#include <unordered_map>

namespace Corvane::Localization {

using TextTable = std::unordered_map<std::string, std::string>;

class ILocalizationParser
{
public:
    virtual ~ILocalizationParser() = default;
    virtual TextTable Parse(const std::string& data) = 0;
    // The entries of data laid over a copy of merge (none: an empty table).
    virtual TextTable Parse(const std::string& data, const TextTable* merge) = 0;
};

} // namespace Corvane::Localization
