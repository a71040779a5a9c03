#pragma once
// Shared reading steps of the world section.
#include <string>
#include <vector>

#include "player/model/EnumNames.h"
#include "player/model/JsonReader.h"

namespace Game::PlayerData::WorldReading {

// "state"."id" matched to the names ignoring case; unknown names make the section unusable.
template <typename E, std::size_t N> E ReadState(const Json* data, const EnumNameTable<E, N>& names, const char* what)
{
    const std::string name = JsonReader::String(JsonReader::Child(data, "state"), "id");
    auto value = ParseEnumName(names, name, true);
    if (!value)
        throw DataFormatException(std::string("Unknown ") + what + " state '" + name + "'");
    return *value;
}

inline std::vector<std::string> ReadRequiredStages(const Json* state)
{
    std::vector<std::string> ids;
    if (const Json* list = JsonReader::Array(state, "requiredStages")) {
        ids.reserve(list->size());
        for (const Json& id : *list)
            ids.push_back(JsonReader::AsText(&id));
    }
    return ids;
}

} // namespace Game::PlayerData::WorldReading
