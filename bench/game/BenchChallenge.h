// A long challenge for the game benchmarks: one far time limit, nothing sent to the server, so a model
// keeps playing for as many frames as a benchmark measures.
#pragma once

#include <memory>
#include <optional>

#include "player/challenges/ChallengeDefinition.h"
#include "player/challenges/TimeLimitRule.h"

namespace GameBench {

class BenchChallenge : public Game::GameData::ChallengeDefinition
{
public:
    BenchChallenge()
    {
        _levelRules.push_back(std::make_shared<Game::Logic::Gameplay::GameRules::TimeLimitRule>(
            1.0e9f, std::nullopt, Game::Logic::Gameplay::GameRules::RuleType::Result::LOSE));
        _waitServerResponse = false;
        _blueprintId = "bench";
    }
};

} // namespace GameBench
