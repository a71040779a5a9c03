/*
 * Compares the share of correct voxels with the threshold, using either the outer counts or the
 * full ones.
 */
#include "player/challenges/CorrectVoxelsRule.h"

#include "player/challenges/GameplayData.h"

namespace Game::Logic::Gameplay::GameRules {

bool CorrectVoxelsRule::OnCheckCondition(const GameplayData& data) const
{
    int correct = ignoreInnerVoxels ? data.CurrentCorrectOuterVoxels : data.CurrentCorrectVoxels;
    int total = ignoreInnerVoxels ? data.ModelTotalOuterVoxels : data.ModelTotalVoxels;
    // An empty model counts as 0 percent, so a rule of 100 still holds and nothing is divided by
    // zero.
    if (total == 0)
        return correctPercent > 0;
    return correctPercent > static_cast<double>(correct) / total * 100.0;
}

} // namespace Game::Logic::Gameplay::GameRules
