/*
 * Builds a time limit from JSON that loses the game, and compares that limit with the elapsed
 * time.
 */
#include "player/challenges/TimeLimitRule.h"

#include "player/challenges/GameplayData.h"

namespace Game::Logic::Gameplay::GameRules {

using PlayerData::JsonReader;

std::shared_ptr<TimeLimitRule> TimeLimitRule::Create(const PlayerData::Json* properties)
{
    return std::make_shared<TimeLimitRule>(static_cast<float>(JsonReader::Double(properties, "seconds")),
                                           TimeExtension::Parse(JsonReader::Object(properties, "extension")),
                                           RuleType::Result::LOSE);
}

bool TimeLimitRule::OnCheckCondition(const GameplayData& data) const
{
    // The comparison is strict: with a limit of 60, 59.9 still holds and exactly 60 does not.
    return TimeLimit() > data.ElapsedTime;
}

} // namespace Game::Logic::Gameplay::GameRules
