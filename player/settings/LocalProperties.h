#pragma once
// The developer properties of one installation ("Data/local.properties.txt").
#include <cstdint>
#include <optional>
#include <string>

#include "foundation/collections/Properties.h"
#include "player/model/EnumNames.h"

namespace Game::Settings {

class LocalProperties
{
public:
    using Properties = Utils::Collections::Properties;

    // Stores the map; later calls replace it.
    static void SetProperties(const Properties& value);
    // Forgets the stored map (as before the properties were loaded).
    static void Clear();

    static std::optional<std::string> GetString(const std::string& key);
    // The word true or false, case ignored.
    static std::optional<bool> GetBool(const std::string& key);
    static std::optional<int> GetInt(const std::string& key);
    static std::optional<std::int64_t> GetLong(const std::string& key);
    static std::optional<float> GetFloat(const std::string& key);
    template <typename E, std::size_t N>
    static std::optional<E> GetEnum(const std::string& key, const PlayerData::EnumNameTable<E, N>& names,
                                    bool ignoreCase)
    {
        auto text = GetString(key);
        if (!text)
            return std::nullopt;
        return PlayerData::ParseEnumName(names, *text, ignoreCase);
    }

private:
    static std::optional<Properties>& properties();
};

} // namespace Game::Settings
