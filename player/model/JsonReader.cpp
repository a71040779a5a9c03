/*
 * Turns JSON nodes and texts into plain values, answering absent or unsuitable input with null, a
 * default or none. Look-ups go through Child, which folds every unusable case into a null pointer,
 * and the As readers accept that null, so the two can be chained without checks in between.
 * Numbers held in strings pass through the same Parse functions as plain texts, so one set of
 * rules covers both. No state is kept: returned pointers and trimmed views refer to the caller's
 * data and must not outlive it.
 */
#include "player/model/JsonReader.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "player/model/EnumNames.h"

namespace Game::PlayerData {

namespace {

template <typename F> std::optional<F> ParseFloating(std::string_view text)
{
    text = JsonReader::Trim(text);
    // std::from_chars takes a leading minus but no plus, so one plus is dropped by hand.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    F v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be used up: "1.5x" stops at the x and gives none. from_chars also reads
    // "inf" and "nan", which the finite check turns away.
    if (ec != std::errc() || p != text.data() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// A whole number held by a node, or none.
std::optional<std::int64_t> WholeNumber(const Json* value)
{
    if (value == nullptr)
        return std::nullopt;
    if (value->is_number_integer()) {
        if (value->is_number_unsigned()) {
            auto u = value->get<std::uint64_t>();
            // An unsigned value above the signed maximum has no int64 counterpart, so it is
            // refused before the cast.
            if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return std::nullopt;
            return static_cast<std::int64_t>(u);
        }
        return value->get<std::int64_t>();
    }
    if (value->is_number_float()) {
        double d = value->get<double>();
        // 3.0 reads as 3 while 3.5 gives none. The bounds lie just inside the int64 range, since
        // casting a double beyond that range is undefined behaviour.
        if (!std::isfinite(d) || d != std::floor(d) || d < -9.2e18 || d > 9.2e18)
            return std::nullopt;
        return static_cast<std::int64_t>(d);
    }
    // Texts follow the stricter integer rule: the number 12.0 reads as 12, but the string "12.0"
    // gives none.
    if (value->is_string())
        return JsonReader::ParseInteger(value->get_ref<const std::string&>());
    return std::nullopt;
}

} // namespace

const Json* JsonReader::Child(const Json* node, std::string_view key)
{
    if (node == nullptr || !node->is_object())
        return nullptr;
    auto it = node->find(key);
    // An explicit JSON null counts as a missing member, so callers have only one case to handle.
    if (it == node->end() || it->is_null())
        return nullptr;
    return &*it;
}

const Json* JsonReader::Array(const Json* node, std::string_view key)
{
    const Json* c = Child(node, key);
    return c != nullptr && c->is_array() ? c : nullptr;
}

const Json* JsonReader::Object(const Json* node, std::string_view key)
{
    const Json* c = Child(node, key);
    return c != nullptr && c->is_object() ? c : nullptr;
}

std::string_view JsonReader::Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    // A text of blanks only is already empty here, and the parsers answer none for it.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

std::optional<std::int64_t> JsonReader::ParseInteger(std::string_view text)
{
    text = Trim(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    std::int64_t v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size())
        return std::nullopt;
    return v;
}

std::optional<int> JsonReader::ParseInt(std::string_view text)
{
    auto v = ParseInteger(text);
    // Checked before narrowing: 2147483648 gives none instead of a wrapped value.
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*v);
}

std::optional<double> JsonReader::ParseDouble(std::string_view text)
{
    return ParseFloating<double>(text);
}

std::optional<float> JsonReader::ParseFloat(std::string_view text)
{
    return ParseFloating<float>(text);
}

std::optional<bool> JsonReader::ParseBool(std::string_view text)
{
    text = Trim(text);
    if (EqualsIgnoreCase(text, "true"))
        return true;
    if (EqualsIgnoreCase(text, "false"))
        return false;
    return std::nullopt;
}

int JsonReader::AsInt(const Json* value)
{
    auto v = WholeNumber(value);
    // Out-of-range values become 0, they are not clamped: 3000000000 reads as 0 here, while AsLong
    // returns it in full.
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(*v);
}

std::int64_t JsonReader::AsLong(const Json* value)
{
    return WholeNumber(value).value_or(0);
}

double JsonReader::AsDouble(const Json* value)
{
    if (value == nullptr)
        return 0;
    if (value->is_number()) {
        double d = value->get<double>();
        return std::isfinite(d) ? d : 0;
    }
    if (value->is_string())
        return ParseDouble(value->get_ref<const std::string&>()).value_or(0);
    return 0;
}

bool JsonReader::AsBool(const Json* value)
{
    if (value == nullptr)
        return false;
    if (value->is_boolean())
        return value->get<bool>();
    if (value->is_string())
        return ParseBool(value->get_ref<const std::string&>()).value_or(false);
    return false;
}

std::string JsonReader::AsText(const Json* value)
{
    return AsOptionalText(value).value_or(std::string());
}

std::optional<std::string> JsonReader::AsOptionalText(const Json* value)
{
    if (value == nullptr)
        return std::nullopt;
    if (value->is_string())
        return value->get<std::string>();
    if (value->is_number() || value->is_boolean())
        return value->dump();
    // Arrays, objects and a JSON null handed in directly end here. The node exists, so the result
    // is an empty text and not none.
    return std::string();
}

} // namespace Game::PlayerData
