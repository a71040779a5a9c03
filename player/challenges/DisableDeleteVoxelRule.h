#pragma once
#include <memory>

#include "player/challenges/BaseRule.h"
#include "player/model/JsonReader.h"

namespace Game::Logic::Gameplay::GameRules {

// Never ends a game; its presence holding a placed voxel does not remove it.
class DisableDeleteVoxelRule : public BaseRule
{
public:
    DisableDeleteVoxelRule() : BaseRule(RuleType::Result::NONE) {}
    static std::shared_ptr<DisableDeleteVoxelRule> Create(const PlayerData::Json*)
    {
        return std::make_shared<DisableDeleteVoxelRule>();
    }
};

} // namespace Game::Logic::Gameplay::GameRules
