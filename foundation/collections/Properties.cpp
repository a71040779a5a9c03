/*
 * Turns text into key and value strings and back. The stream Load hands its text to the other
 * Load, which splits it into lines, parses them and stores the results, so a later line with the
 * same key wins. Lines that yield no entry are skipped silently. Save uses the same splitter for
 * the comment block, then writes the entries in the hash map's unspecified order.
 */
#include "foundation/collections/Properties.h"

#include <iterator>

#include "engine/reflect/Convert.h"

namespace Game::Utils::Collections {

namespace {

using Engine::Reflect::Convert;

// Splits at LF, CR and CR LF; the breaks are not part of the lines.
template <typename F> void ForEachLine(std::string_view text, F&& f, bool keepTrailingEmpty)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r')
            continue;
        f(text.substr(start, i - start));
        // CR LF counts as one break: after the CR has ended a line, the LF is stepped over instead
        // of ending a second, empty one.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // Text that ends in a break leaves start at its size; the caller decides whether that makes
    // one more, empty line.
    if (start < text.size() || keepTrailingEmpty)
        f(text.substr(start));
}

} // namespace

std::optional<std::pair<std::string, std::string>> Properties::ParseLine(std::string_view line)
{
    if (line.empty())
        return std::nullopt;
    std::size_t sep = line.find(SeparatorChar);
    if (sep == std::string_view::npos)
        return std::nullopt;
    std::size_t comment = line.find(CommentChar);
    // A '#' ahead of the first '=' discards the whole line; one after it only ends the value.
    if (comment != std::string_view::npos && comment < sep)
        return std::nullopt;
    std::string_view key = Convert::Trim(line.substr(0, sep));
    std::string_view value = line.substr(sep + 1);
    if (comment != std::string_view::npos)
        value = line.substr(sep + 1, comment - sep - 1);
    value = Convert::Trim(value);
    // Quotes are dropped after trimming, so what they enclose is not trimmed. The size check keeps
    // a lone quote, which is both front and back, as the value.
    if (value.size() >= 2 &&
        ((value.front() == '"' && value.back() == '"') || (value.front() == '\'' && value.back() == '\''))) {
        value = value.substr(1, value.size() - 2);
    }
    return std::make_pair(std::string(key), std::string(value));
}

void Properties::Load(std::istream& reader)
{
    std::string text((std::istreambuf_iterator<char>(reader)), std::istreambuf_iterator<char>());
    bool failed = reader.bad();
    // Whatever was read before a failure is kept.
    Load(std::string_view(text));
    if (failed)
        throw std::ios_base::failure("Error reading the properties text");
}

void Properties::Load(std::string_view text)
{
    ForEachLine(
        text,
        [this](std::string_view line) {
            if (auto entry = ParseLine(line))
                properties[std::move(entry->first)] = std::move(entry->second);
        },
        false);
}

void Properties::Save(std::ostream& writer, const std::optional<std::string>& comments) const
{
    // Without the check an empty string would still write one "# " line, as the trailing empty
    // line is kept here.
    if (comments && !comments->empty()) {
        ForEachLine(
            *comments, [&writer](std::string_view line) { writer << "# " << line << '\n'; }, true);
    }
    for (const auto& [key, value] : properties)
        writer << key << SeparatorChar << value << '\n';
    if (writer.bad())
        throw std::ios_base::failure("Error writing the properties text");
}

std::optional<std::string> Properties::GetProperty(const std::string& key) const
{
    auto it = properties.find(key);
    if (it == properties.end())
        return std::nullopt;
    return it->second;
}

void Properties::SetProperty(const std::string& key, const std::optional<std::string>& value)
{
    if (value)
        properties[key] = *value;
    else
        properties.erase(key);
}

} // namespace Game::Utils::Collections
