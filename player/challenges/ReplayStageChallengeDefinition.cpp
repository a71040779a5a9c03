/*
 * Adapts a story stage for a rebuild by letting the base constructor fill everything in and then
 * overwriting what differs.
 */
#include "player/challenges/ReplayStageChallengeDefinition.h"

#include "player/challenges/CorrectVoxelsRule.h"

namespace Game::GameData {

using namespace Logic::Gameplay::GameRules;

std::shared_ptr<ReplayStageChallengeDefinition>
ReplayStageChallengeDefinition::Create(std::shared_ptr<PlayerData::Stage> stage, int blueprintVersion)
{
    return std::make_shared<ReplayStageChallengeDefinition>(std::move(stage), blueprintVersion);
}

ReplayStageChallengeDefinition::ReplayStageChallengeDefinition(std::shared_ptr<PlayerData::Stage> stage,
                                                               int blueprintVersion)
    : StageChallengeDefinition(std::move(stage))
{
    // Makes the inherited OnChallengeCompleted return before it reports to the server.
    _isRebuild = true;
    _blueprintVersion = blueprintVersion;
    // The base constructor has already added its rules; without this the correct-voxels rule would
    // be held twice, and island 1 would keep its DisableCancelRule.
    _levelRules.clear();
    _levelRules.push_back(std::make_shared<CorrectVoxelsRule>(100, false, RuleType::Result::WIN));
    _modelType = GameMode::TUTORIAL;
    _isFirstTime = false;
    _waitServerResponse = false;
}

} // namespace Game::GameData
