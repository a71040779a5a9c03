#include "player/challenges/RandomChallengeDefinition.h"

#include "player/challenges/CorrectVoxelsRule.h"
#include "player/challenges/GameRule.h"

namespace Game::GameData {

using Logic::Gameplay::GameRules::CorrectVoxelsRule;
using Logic::Gameplay::GameRules::RuleType;
using PlayerData::JsonReader;

RandomChallengeDefinition::RandomChallengeDefinition(const PlayerData::Json* data)
{
    _displayName = JsonReader::String(data, "displayName");
    _blueprintId = JsonReader::String(data, "blueprintId");
    _blueprintVersion = JsonReader::Int(data, "blueprintVersion");
    if (const PlayerData::Json* rules = JsonReader::Array(data, "rules")) {
        for (const PlayerData::Json& rule : *rules) {
            if (auto created = GameRule::CreateRule(&rule))
                _levelRules.push_back(std::move(created));
        }
    }
    _levelRules.push_back(std::make_shared<CorrectVoxelsRule>(100, false, RuleType::Result::WIN));
    _modelType = GameMode::RANDOM;
    _isFirstTime = JsonReader::Bool(data, "firstTime");
    _waitServerResponse = true;
}

} // namespace Game::GameData
