#pragma once
// The records handed between the game's states: the constructor hands its result to the map state.
#include <memory>

#include "player/challenges/ChallengeResult.h"

namespace Game::Logic {

// Marker of the records a state receives when it is entered.
class IGameStateParameter
{
public:
    virtual ~IGameStateParameter() = default;
};

using GameStateParameterPtr = std::shared_ptr<IGameStateParameter>;

// What the map state receives after a challenge.
class GameStateMainParameters : public IGameStateParameter
{
public:
    explicit GameStateMainParameters(std::shared_ptr<GameData::ChallengeResult> result) : Result(std::move(result)) {}
    std::shared_ptr<GameData::ChallengeResult> Result;
};

} // namespace Game::Logic
