#include "player/settings/LocalProperties.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "player/model/JsonReader.h"

namespace Game::Settings {

namespace {

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

} // namespace

std::optional<LocalProperties::Properties>& LocalProperties::properties()
{
    static std::optional<Properties> stored;
    return stored;
}

void LocalProperties::SetProperties(const Properties& value)
{
    properties() = value;
}

void LocalProperties::Clear()
{
    properties().reset();
}

std::optional<std::string> LocalProperties::GetString(const std::string& key)
{
    if (!properties())
        return std::nullopt;
    return properties()->GetProperty(key);
}

std::optional<bool> LocalProperties::GetBool(const std::string& key)
{
    auto text = GetString(key);
    if (!text)
        return std::nullopt;
    std::string_view t = Trim(*text);
    if (PlayerData::EqualsIgnoreCase(t, "true"))
        return true;
    if (PlayerData::EqualsIgnoreCase(t, "false"))
        return false;
    return std::nullopt;
}

std::optional<int> LocalProperties::GetInt(const std::string& key)
{
    auto v = GetLong(key);
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*v);
}

std::optional<std::int64_t> LocalProperties::GetLong(const std::string& key)
{
    auto text = GetString(key);
    if (!text)
        return std::nullopt;
    return PlayerData::JsonReader::ParseInteger(*text);
}

std::optional<float> LocalProperties::GetFloat(const std::string& key)
{
    auto text = GetString(key);
    if (!text)
        return std::nullopt;
    std::string_view t = Trim(*text);
    if (!t.empty() && t.front() == '+')
        t.remove_prefix(1);
    float v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || p != t.data() + t.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace Game::Settings
