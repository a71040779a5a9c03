#pragma once
// The text-file format: "TID_X;text" entry lines, continuation lines, quoted entries. The short
// upper-case ids the popups use ("ERROR;text": capitals, digits and '_' before the ';') are entries too.
#include <string>
#include <string_view>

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

    // "ERROR;..." : a short id of capitals, digits and '_' (starting with a capital), then ';'.
    static bool IsShortIdLine(std::string_view line);

    // Named in the messages about malformed lines.
    std::string sourceName;
};

// ASCII upper case; other bytes (UTF-8 sequences) stay as they are.
std::string ToUpperId(std::string_view id);

} // namespace Corvane::Localization
