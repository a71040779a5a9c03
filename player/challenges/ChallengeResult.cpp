/*
 * Classifies a result by the dynamic type of its definition. A replay also counts as a stage
 * challenge, because its class derives from the stage one, and a null definition fails each cast,
 * so only HasNotDoneModel is true for it.
 */
#include "player/challenges/ChallengeResult.h"

#include "player/challenges/RandomChallengeDefinition.h"
#include "player/challenges/ReplayStageChallengeDefinition.h"

namespace Game::GameData {

bool ChallengeResult::IsStageChallenge() const
{
    return dynamic_cast<const StageChallengeDefinition*>(definition_.get()) != nullptr;
}

bool ChallengeResult::IsReplayStageChallenge() const
{
    return dynamic_cast<const ReplayStageChallengeDefinition*>(definition_.get()) != nullptr;
}

bool ChallengeResult::IsRandomChallenge() const
{
    return dynamic_cast<const RandomChallengeDefinition*>(definition_.get()) != nullptr;
}

bool ChallengeResult::HasNotDoneModel() const
{
    return !IsRandomChallenge() && !IsStageChallenge();
}

} // namespace Game::GameData
