#pragma once
// What the reading commands hand to their callers.
#include <memory>
#include <vector>

#include "player/blueprints/BlueprintDefinition.h"
#include "player/challenges/ChallengeDefinition.h"
#include "player/model/PlayerState.h"

namespace Game::Api::Commands {

using PlayerStatePtr = std::shared_ptr<States::PlayerState>;
using BlueprintPtr = std::shared_ptr<GameData::BlueprintDefinition>;
using BlueprintList = std::vector<BlueprintPtr>;
using ChallengePtr = std::shared_ptr<GameData::ChallengeDefinition>;

} // namespace Game::Api::Commands
