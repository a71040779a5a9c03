#pragma once
// A text map read from "key = value" lines with '#' comments, written back as "key=value".
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>

#include "foundation/collections/MapViews.h"

namespace Game::Utils::Collections {

class Properties
{
public:
    static constexpr char SeparatorChar = '=';
    static constexpr char CommentChar = '#';
    using Map = std::unordered_map<std::string, std::string>;

    Properties() = default;
    // Copies the entries; later changes on either side do not reach the other.
    explicit Properties(const Map& properties) : properties(properties) {}

    int Count() const { return static_cast<int>(properties.size()); }
    // Live view of the keys.
    Corvane::Xml::Utils::Collections::KeysView<Map> PropertyNames() const
    {
        return Corvane::Xml::Utils::Collections::KeysView<Map>(properties);
    }
    // The live map itself.
    Map& ToDictionary() { return properties; }
    const Map& ToDictionary() const { return properties; }

    // Reads every line to the end of the stream; present entries stay unless a line replaces them.
    // A failing stream throws std::ios_base::failure; entries read before it stay.
    void Load(std::istream& reader);
    void Load(std::string_view text);
    // Comment lines ("# " + line) when comments is given and not empty, then one "key=value" line per entry.
    void Save(std::ostream& writer, const std::optional<std::string>& comments = std::nullopt) const;

    void Set(const std::string& key, const std::string& value) { properties[key] = value; }
    std::optional<std::string> GetProperty(const std::string& key) const;
    // A value stores it; no value removes the key.
    void SetProperty(const std::string& key, const std::optional<std::string>& value);
    void Clear() { properties.clear(); }

    // One property line: the key and value it stores, or nothing for a comment, blank or malformed line.
    static std::optional<std::pair<std::string, std::string>> ParseLine(std::string_view line);

private:
    Map properties;
};

} // namespace Game::Utils::Collections
