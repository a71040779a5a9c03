#pragma once
#include "player/challenges/TimeLimitRule.h"

namespace Game::Logic::Gameplay::GameRules {

// A time limit whose end restarts the attempt; it offers no extension.
class TimeLimitResetRule : public TimeLimitRule
{
public:
    TimeLimitResetRule(float timeLimit, RuleType::Result ruleType) : TimeLimitRule(timeLimit, std::nullopt, ruleType) {}
    // "seconds"; decides RESET.
    static std::shared_ptr<TimeLimitResetRule> Create(const PlayerData::Json* properties)
    {
        return std::make_shared<TimeLimitResetRule>(
            static_cast<float>(PlayerData::JsonReader::Double(properties, "seconds")), RuleType::Result::RESET);
    }
};

} // namespace Game::Logic::Gameplay::GameRules
