#pragma once
// The player's server-kept key-value preferences.
#include <cstdint>
#include <optional>
#include <string>

#include "foundation/collections/Properties.h"
#include "player/model/JsonReader.h"

namespace Game::Data::Player {

class PlayerPreferences
{
public:
    using Properties = Utils::Collections::Properties;

    PlayerPreferences() = default;
    // Every member of the "preferences" section becomes key -> the member's value as text.
    explicit PlayerPreferences(const PlayerData::Json* data);
    PlayerPreferences(const PlayerPreferences&) = delete;
    PlayerPreferences& operator=(const PlayerPreferences&) = delete;

    std::optional<std::string> GetString(const std::string& key) const { return properties.GetProperty(key); }
    // No value removes the key.
    void Set(const std::string& key, const std::optional<std::string>& value) { properties.SetProperty(key, value); }
    void Set(const std::string& key, const char* value) { Set(key, std::optional<std::string>(value)); }
    void Set(const std::string& key, int value);
    void Set(const std::string& key, std::int64_t value);
    void Set(const std::string& key, float value);
    void Set(const std::string& key, double value);
    void Set(const std::string& key, bool value);

    std::optional<int> GetInt(const std::string& key) const;
    std::optional<std::int64_t> GetLong(const std::string& key) const;
    std::optional<float> GetFloat(const std::string& key) const;
    std::optional<double> GetDouble(const std::string& key) const;
    // "true" or "false" in any letter case, blanks around allowed.
    std::optional<bool> GetBool(const std::string& key) const;

    void Clear() { properties.Clear(); }
    // Replaces the own map by a copy of the other's entries.
    void CopyDataFrom(const PlayerPreferences& other) { properties = Properties(other.properties.ToDictionary()); }

    const Properties& Entries() const { return properties; }

private:
    Properties properties;
};

} // namespace Game::Data::Player
