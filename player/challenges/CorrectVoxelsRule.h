/*
 * Stores a percentage threshold and the choice between all voxels and outer ones. Since BaseRule
 * negates the condition, GameFinish turns true once the share reaches the threshold: with 80, 79
 * percent plays on and 80 finishes.
 */
#pragma once
#include "player/challenges/BaseRule.h"

namespace Game::Logic::Gameplay::GameRules {

// Holds while fewer than `correctPercent` percent of the voxels are correct.
class CorrectVoxelsRule : public BaseRule
{
public:
    CorrectVoxelsRule(int correctPercent, bool ignoreInnervoxels, RuleType::Result ruleType)
        : BaseRule(ruleType), correctPercent(static_cast<float>(correctPercent)), ignoreInnerVoxels(ignoreInnervoxels)
    {}
    float CorrectPercent() const { return correctPercent; }
    bool IgnoreInnerVoxels() const { return ignoreInnerVoxels; }

protected:
    bool OnCheckCondition(const GameplayData& data) const override;

private:
    float correctPercent;
    bool ignoreInnerVoxels;
};

} // namespace Game::Logic::Gameplay::GameRules
