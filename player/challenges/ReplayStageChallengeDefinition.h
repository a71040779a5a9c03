#pragma once
// The rebuild of an already completed stage: nothing is reported and nothing is waited for.
#include <memory>

#include "player/challenges/StageChallengeDefinition.h"

namespace Game::GameData {

class ReplayStageChallengeDefinition : public StageChallengeDefinition
{
public:
    static std::shared_ptr<ReplayStageChallengeDefinition> Create(std::shared_ptr<PlayerData::Stage> stage,
                                                                  int blueprintVersion);
    ReplayStageChallengeDefinition(std::shared_ptr<PlayerData::Stage> stage, int blueprintVersion);
};

} // namespace Game::GameData
