#include "player/model/PlayerPreferences.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/Format.h"
#include "player/model/EnumNames.h"

namespace Game::Data::Player {

using PlayerData::JsonReader;

namespace {

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

template <typename F> std::optional<F> ParseFloating(const std::optional<std::string>& text)
{
    if (!text)
        return std::nullopt;
    std::string_view t = Trim(*text);
    if (!t.empty() && t.front() == '+')
        t.remove_prefix(1);
    F v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || p != t.data() + t.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

PlayerPreferences::PlayerPreferences(const PlayerData::Json* data)
{
    if (data == nullptr || !data->is_object())
        return;
    for (auto it = data->begin(); it != data->end(); ++it) {
        if (it->is_null())
            continue;
        properties.Set(it.key(), JsonReader::AsText(&*it));
    }
}

void PlayerPreferences::Set(const std::string& key, int value)
{
    properties.Set(key, std::to_string(value));
}

void PlayerPreferences::Set(const std::string& key, std::int64_t value)
{
    properties.Set(key, std::to_string(value));
}

void PlayerPreferences::Set(const std::string& key, float value)
{
    properties.Set(key, Engine::Format("{0}", value));
}

void PlayerPreferences::Set(const std::string& key, double value)
{
    properties.Set(key, Engine::Format("{0}", value));
}

void PlayerPreferences::Set(const std::string& key, bool value)
{
    properties.Set(key, value ? "True" : "False");
}

std::optional<int> PlayerPreferences::GetInt(const std::string& key) const
{
    auto v = GetLong(key);
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*v);
}

std::optional<std::int64_t> PlayerPreferences::GetLong(const std::string& key) const
{
    auto text = GetString(key);
    if (!text)
        return std::nullopt;
    return JsonReader::ParseInteger(*text);
}

std::optional<float> PlayerPreferences::GetFloat(const std::string& key) const
{
    return ParseFloating<float>(GetString(key));
}

std::optional<double> PlayerPreferences::GetDouble(const std::string& key) const
{
    return ParseFloating<double>(GetString(key));
}

std::optional<bool> PlayerPreferences::GetBool(const std::string& key) const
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

} // namespace Game::Data::Player
