#pragma once
// The text-file format: "TID_X;text" entry lines, continuation lines, quoted entries.
#include <string>

#include "presentation/localization/ILocalizationParser.h"

namespace Corvane::Localization {

class CsvLocalizationParser : public ILocalizationParser
{
public:
    static constexpr const char* TextIdKey = "TID";
    static constexpr const char* TextIdQuotedKey = "\"TID";
    static constexpr char Spliter = ';';

    TextTable Parse(const std::string& data) override;
    TextTable Parse(const std::string& data, const TextTable* merge) override;

    // Named in the messages about malformed lines.
    std::string sourceName;
};

// ASCII upper case; other bytes (UTF-8 sequences) stay as they are.
std::string ToUpperId(std::string_view id);

} // namespace Corvane::Localization
