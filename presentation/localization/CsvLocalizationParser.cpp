/*
 * Turns the raw contents of a text file into a table from upper-case id to text. Each line is
 * sorted into a plain entry, a quoted entry or a continuation, and a continuation is added to the
 * entry last started. The table can begin as a copy of another one, whose texts the new entries
 * then replace.
 */
#include "presentation/localization/CsvLocalizationParser.h"

#include <string_view>

#include "engine/log/Debug.h"

namespace Corvane::Localization {

std::string ToUpperId(std::string_view id)
{
    std::string out(id);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// "ERROR;text" passes, "Error;text" fails at the 'r', and ";text" fails because nothing stands
// before the separator. An empty line has no separator, so line[0] is not read for it.
bool CsvLocalizationParser::IsShortIdLine(std::string_view line)
{
    std::size_t split = line.find(Spliter);
    if (split == std::string_view::npos || split == 0 || line[0] < 'A' || line[0] > 'Z')
        return false;
    for (char c : line.substr(0, split))
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

TextTable CsvLocalizationParser::Parse(const std::string& data)
{
    return Parse(data, nullptr);
}

TextTable CsvLocalizationParser::Parse(const std::string& data, const TextTable* merge)
{
    TextTable table = merge ? *merge : TextTable{};
    // Points at a text inside the table. An unordered_map keeps its elements in place when it
    // grows, so later insertions leave the pointer valid.
    std::string* current = nullptr;
    std::string_view rest(data);
    if (rest.substr(0, 3) == "\xEF\xBB\xBF")
        rest.remove_prefix(3); // a byte-order mark would hide the first entry
    int lineNumber = 0;
    auto malformed = [&](std::string_view line, const char* why) {
        Engine::Debug::LogError(Engine::Format("Malformed text line {0}{1}: {2} ({3})", lineNumber,
                                               sourceName.empty() ? "" : " of " + sourceName, why, line));
        // What follows a broken entry belongs to it, not to the entry before.
        current = nullptr;
    };
    while (!rest.empty()) {
        std::size_t end = rest.find_first_of("\r\n");
        std::string_view line = rest.substr(0, end);
        if (end == std::string_view::npos)
            rest = {};
        else
            rest = rest.substr(end + (rest[end] == '\r' && end + 1 < rest.size() && rest[end + 1] == '\n' ? 2 : 1));
        ++lineNumber;
        // Blank lines are dropped without ending the entry, so the next continuation line still
        // joins it.
        if (line.empty())
            continue;
        bool plain = line.rfind(TextIdKey, 0) == 0 || IsShortIdLine(line);
        bool quoted = !plain && line.rfind(TextIdQuotedKey, 0) == 0;
        if (plain || quoted) {
            std::size_t split = line.find(Spliter);
            if (split == std::string_view::npos) {
                malformed(line, "no ';' after the id");
                continue;
            }
            std::string_view id = line.substr(0, split);
            std::string_view text = line.substr(split + 1);
            // The text stops at a second ';': "TID_A;Hello;note" gives "Hello".
            text = text.substr(0, text.find(Spliter));
            if (quoted) {
                // One leading character is removed from the text below, which needs at least one
                // to be there.
                if (text.empty()) {
                    malformed(line, "a quoted entry without text");
                    continue;
                }
                id.remove_prefix(1);
                text.remove_prefix(1);
            }
            std::string& slot = table[ToUpperId(id)];
            // Replaces the whole text, so the last of several entries with one id wins, also over
            // a merged one.
            slot.assign(text);
            current = &slot;
        } else if (current) {
            current->push_back('\n');
            current->append(line);
        }
    }
    return table;
}

} // namespace Corvane::Localization
