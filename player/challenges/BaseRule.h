/*
 * Gives rules their shared state and defaults, so a concrete rule need only override
 * OnCheckCondition: CheckCondition forwards to it and GameFinish returns its negation.
 */
#pragma once
#include "player/challenges/IGameRule.h"

namespace Game::Logic::Gameplay::GameRules {

class BaseRule : public IGameRule
{
public:
    explicit BaseRule(RuleType::Result ruleType) : ruleType(ruleType) {}

    RuleType::Result GetRuleType() const override { return ruleType; }
    bool CheckCondition(const GameplayData& data) const override { return OnCheckCondition(data); }
    void GameStart(GameplayData&) override {}
    bool GameFinish(const GameplayData& data) const override { return !OnCheckCondition(data); }
    // The flag is only stored here; neither CheckCondition nor GameFinish consults it.
    void SetEnabled(bool value) override { enabled = value; }
    bool IsEnabled() const override { return enabled; }

protected:
    // With this default the condition holds, so GameFinish stays false.
    virtual bool OnCheckCondition(const GameplayData&) const { return true; }

    bool enabled = true;
    RuleType::Result ruleType;
};

} // namespace Game::Logic::Gameplay::GameRules
