#pragma once
#include <memory>
#include <optional>

#include "player/challenges/BaseRule.h"
#include "player/challenges/TimeExtension.h"
#include "player/model/JsonReader.h"

namespace Game::Logic::Gameplay::GameRules {

// Holds while the elapsed time is below the limit.
class TimeLimitRule : public BaseRule
{
public:
    TimeLimitRule(float timeLimit, std::optional<TimeExtension> extension, RuleType::Result ruleType)
        : BaseRule(ruleType), Extension(std::move(extension)), _timeLimit(timeLimit)
    {}
    // "seconds" and the optional "extension"; decides LOSE.
    static std::shared_ptr<TimeLimitRule> Create(const PlayerData::Json* properties);

    float TimeLimit() const { return _timeLimit; }

    std::optional<TimeExtension> Extension;

protected:
    bool OnCheckCondition(const GameplayData& data) const override;

private:
    float _timeLimit;
};

} // namespace Game::Logic::Gameplay::GameRules
