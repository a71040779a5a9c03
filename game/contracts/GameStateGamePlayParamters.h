/*
 * Carries two shared definitions to the state that plays the challenge. It travels as an
 * IGameStateParameter pointer, so the receiver has to cast it back. Neither pointer is checked
 * here, and either can be null.
 */
#pragma once
// The record handed to GamePlay: the challenge and its blueprint.
#include <memory>

#include "game/contracts/GameStateParameter.h"

namespace Game::GameData {
// Declaring the classes is enough, since a shared_ptr can be held and moved while its type is
// incomplete.
class ChallengeDefinition;
class BlueprintDefinition;
} // namespace Game::GameData

namespace Game::Logic {

class GameStateGamePlayParamters : public IGameStateParameter
{
public:
    GameStateGamePlayParamters(std::shared_ptr<GameData::ChallengeDefinition> challengeDefinition,
                               std::shared_ptr<GameData::BlueprintDefinition> blueprintDefinition)
        : ChallengeDefinition(std::move(challengeDefinition)), BlueprintDefinition(std::move(blueprintDefinition))
    {}
    std::shared_ptr<GameData::ChallengeDefinition> ChallengeDefinition;
    std::shared_ptr<GameData::BlueprintDefinition> BlueprintDefinition;
};

} // namespace Game::Logic
