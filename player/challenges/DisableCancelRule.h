#pragma once
#include <memory>

#include "player/challenges/BaseRule.h"
#include "player/model/JsonReader.h"

namespace Game::Logic::Gameplay::GameRules {

// Never ends a game; its presence hides the button that cancels the game.
class DisableCancelRule : public BaseRule
{
public:
    DisableCancelRule() : BaseRule(RuleType::Result::NONE) {}
    static std::shared_ptr<DisableCancelRule> Create(const PlayerData::Json*)
    {
        return std::make_shared<DisableCancelRule>();
    }
};

} // namespace Game::Logic::Gameplay::GameRules
