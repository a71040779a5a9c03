#pragma once
// The record handed to Main when a challenge ends: its result, or an empty one when the player left.
#include <memory>

#include "game/contracts/GameStateParameter.h"

namespace Game::GameData {
class ChallengeResult;
}

namespace Game::Logic {

class GameStateMainParameters : public IGameStateParameter
{
public:
    explicit GameStateMainParameters(std::shared_ptr<GameData::ChallengeResult> result)
        : ChallengeResult(std::move(result))
    {}
    std::shared_ptr<GameData::ChallengeResult> ChallengeResult;
};

} // namespace Game::Logic
