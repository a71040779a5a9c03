#pragma once
// Reads the rules of a challenge from their JSON objects.
#include <memory>
#include <string_view>

#include "player/challenges/IGameRule.h"
#include "player/model/JsonReader.h"

namespace Game::GameData {

class GameRule
{
public:
    static constexpr std::string_view TIME_TRIAL = "TIME_TRIAL";
    static constexpr std::string_view TIME_TRIAL_RESET = "TIME_TRIAL_RESET";
    static constexpr std::string_view DISABLE_CANCEL = "DISABLE_CANCEL";
    static constexpr std::string_view DISABLE_BOMB = "DISABLE_BOMB";
    static constexpr std::string_view DISABLE_DELETE = "DISABLE_DELETE";

    // The rule of one {"id", "properties"} object, or null (logging "Invalid rule data")
    // for a missing or unknown id.
    static std::shared_ptr<Logic::Gameplay::GameRules::IGameRule> CreateRule(const PlayerData::Json* ruleData);
};

} // namespace Game::GameData
