/*
 * Keeps one process-wide optional Properties map and reads typed values from it. Each typed getter
 * goes through GetString and then a JsonReader parse, so an unset map and a text that does not
 * parse both come back as nullopt, and callers choose their own default. Nothing is cached, so
 * SetProperties or Clear takes effect with the next read.
 */
#include "player/settings/LocalProperties.h"

#include "player/model/JsonReader.h"

namespace Game::Settings {

std::optional<LocalProperties::Properties>& LocalProperties::properties()
{
    // The optional tells a map that was never stored from one that was stored empty.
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
    return text ? PlayerData::JsonReader::ParseBool(*text) : std::nullopt;
}

std::optional<int> LocalProperties::GetInt(const std::string& key)
{
    auto text = GetString(key);
    return text ? PlayerData::JsonReader::ParseInt(*text) : std::nullopt;
}

std::optional<std::int64_t> LocalProperties::GetLong(const std::string& key)
{
    auto text = GetString(key);
    return text ? PlayerData::JsonReader::ParseInteger(*text) : std::nullopt;
}

std::optional<float> LocalProperties::GetFloat(const std::string& key)
{
    auto text = GetString(key);
    return text ? PlayerData::JsonReader::ParseFloat(*text) : std::nullopt;
}

} // namespace Game::Settings
