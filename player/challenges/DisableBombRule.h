#pragma once
#include <memory>

#include "player/challenges/BaseRule.h"
#include "player/model/JsonReader.h"

namespace Game::Logic::Gameplay::GameRules {

// Never ends a game; its presence hides the bomb button.
class DisableBombRule : public BaseRule
{
public:
    DisableBombRule() : BaseRule(RuleType::Result::NONE) {}
    static std::shared_ptr<DisableBombRule> Create(const PlayerData::Json*)
    {
        return std::make_shared<DisableBombRule>();
    }
};

} // namespace Game::Logic::Gameplay::GameRules
