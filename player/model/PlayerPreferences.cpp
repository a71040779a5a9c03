/*
 * Stores preferences of several types as text under a key and turns the text back into a type on
 * request. The setters format their value into the shared property map, and each typed getter
 * fetches the text and parses it. No type is recorded, so the caller must ask for one that suits
 * the stored text.
 */
#include "player/model/PlayerPreferences.h"

#include "engine/core/Format.h"

namespace Game::Data::Player {

using PlayerData::JsonReader;

PlayerPreferences::PlayerPreferences(const PlayerData::Json* data)
{
    // An absent section or one that is not an object leaves the preferences empty instead of
    // failing.
    if (data == nullptr || !data->is_object())
        return;
    for (auto it = data->begin(); it != data->end(); ++it) {
        // Null members are skipped, so their keys read as missing.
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

// std::to_string would print six decimals, turning 0.0000001 into 0.000000, so fractions go
// through Format.
void PlayerPreferences::Set(const std::string& key, float value)
{
    properties.Set(key, Engine::Format("{0}", value));
}

void PlayerPreferences::Set(const std::string& key, double value)
{
    properties.Set(key, Engine::Format("{0}", value));
}

// A string literal would convert to bool sooner than to an optional string, so the separate const
// char* overload keeps text from landing here.
void PlayerPreferences::Set(const std::string& key, bool value)
{
    properties.Set(key, value ? "True" : "False");
}

std::optional<int> PlayerPreferences::GetInt(const std::string& key) const
{
    auto text = GetString(key);
    return text ? JsonReader::ParseInt(*text) : std::nullopt;
}

std::optional<std::int64_t> PlayerPreferences::GetLong(const std::string& key) const
{
    auto text = GetString(key);
    return text ? JsonReader::ParseInteger(*text) : std::nullopt;
}

std::optional<float> PlayerPreferences::GetFloat(const std::string& key) const
{
    auto text = GetString(key);
    return text ? JsonReader::ParseFloat(*text) : std::nullopt;
}

std::optional<double> PlayerPreferences::GetDouble(const std::string& key) const
{
    auto text = GetString(key);
    return text ? JsonReader::ParseDouble(*text) : std::nullopt;
}

// An empty result differs from false, so callers can apply a default of their own.
std::optional<bool> PlayerPreferences::GetBool(const std::string& key) const
{
    auto text = GetString(key);
    return text ? JsonReader::ParseBool(*text) : std::nullopt;
}

} // namespace Game::Data::Player
