#pragma once
// Lenient readers for the server's JSON documents: a missing text reads as
// empty, a missing or non-numeric number as 0, and a number may also be
// written as a string holding it. An absent node is a null pointer.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Game::PlayerData {

// Order-keeping: members are read in document order and written in the order they are set.
using Json = nlohmann::ordered_json;

// A document section that cannot be used (unknown enum name, duplicate id, ...).
class DataFormatException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class JsonReader
{
public:
    // The member `key` of an object node; null when the node is absent, is not
    // an object, lacks the member or holds JSON null there.
    static const Json* Child(const Json* node, std::string_view key);
    static bool Has(const Json* node, std::string_view key) { return Child(node, key) != nullptr; }
    // The member when it is an array, else null.
    static const Json* Array(const Json* node, std::string_view key);
    // The member when it is an object, else null.
    static const Json* Object(const Json* node, std::string_view key);

    // Values of a node (absent or unsuitable nodes give the defaults).
    // Whole numbers only: a fraction, a number outside the type or a text that
    // is no integer reads as 0.
    static int AsInt(const Json* value);
    static std::int64_t AsLong(const Json* value);
    static double AsDouble(const Json* value);
    // JSON booleans, or the texts "true"/"false" in any letter case.
    static bool AsBool(const Json* value);
    // A string gives its text; a number or boolean gives its JSON text; anything else the empty text.
    static std::string AsText(const Json* value);
    // Like AsText, but none for an absent node.
    static std::optional<std::string> AsOptionalText(const Json* value);

    // Texts holding values, shared by the documents, the preferences and the settings: blanks around
    // the value are allowed, and so is a leading '+'. None when the whole text is not such a value.
    static std::string_view Trim(std::string_view text);
    static std::optional<std::int64_t> ParseInteger(std::string_view text);
    // ParseInteger within 32 bits.
    static std::optional<int> ParseInt(std::string_view text);
    // Finite numbers only.
    static std::optional<double> ParseDouble(std::string_view text);
    static std::optional<float> ParseFloat(std::string_view text);
    // "true" or "false" in any letter case.
    static std::optional<bool> ParseBool(std::string_view text);

    static int Int(const Json* node, std::string_view key) { return AsInt(Child(node, key)); }
    static std::int64_t Long(const Json* node, std::string_view key) { return AsLong(Child(node, key)); }
    static double Double(const Json* node, std::string_view key) { return AsDouble(Child(node, key)); }
    static bool Bool(const Json* node, std::string_view key) { return AsBool(Child(node, key)); }
    static std::string String(const Json* node, std::string_view key) { return AsText(Child(node, key)); }
    static std::optional<std::string> OptionalString(const Json* node, std::string_view key)
    {
        return AsOptionalText(Child(node, key));
    }
};

} // namespace Game::PlayerData
