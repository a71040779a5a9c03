/*
 * Keeps the running counts of one attempt and derives percentages from them. Adding, removing and
 * clearing correct voxels change the total together with the count per platform, while the outer
 * and incorrect counts are left to other code.
 */
#include "player/challenges/GameplayData.h"

#include "engine/core/Format.h"

namespace Game::Logic::Gameplay {

void GameplayData::Reset()
{
    State = GameplayState::None;
    currentCorrectVoxelsPerPlatofrm.clear();
    TimeLimit = 0;
    Extension.reset();
    MovementsCount = 0;
    TotalErrorsCount = 0;
    CurrentCorrectVoxels = 0;
    CurrentCorrectOuterVoxels = 0;
    CurrentIncorrectVoxels = 0;
}

void GameplayData::AddCorrectCorrectVoxel(const std::string& platformId)
{
    ++CurrentCorrectVoxels;
    // An unseen platform starts at 0, so its first voxel makes the count 1.
    ++currentCorrectVoxelsPerPlatofrm[platformId];
}

void GameplayData::RemoveCorrectCorrectVoxel(const std::string& platformId)
{
    --CurrentCorrectVoxels;
    --currentCorrectVoxelsPerPlatofrm[platformId];
}

void GameplayData::ClearCorrectVoxels()
{
    CurrentCorrectVoxels = 0;
    currentCorrectVoxelsPerPlatofrm.clear();
}

int GameplayData::CurrentCorrectVoxelsPerPlatofrm(const std::string& platformId) const
{
    // A lookup with find leaves the map unchanged, so asking about an unknown platform adds no
    // entry.
    auto it = currentCorrectVoxelsPerPlatofrm.find(platformId);
    return it == currentCorrectVoxelsPerPlatofrm.end() ? 0 : it->second;
}

float GameplayData::CurrentCorrectVoxelsPercent() const
{
    if (ModelTotalVoxels == 0)
        return 0;
    // The cast comes before the division: 1 of 3 gives about 33.3, where integer division would
    // give 0.
    return static_cast<float>(static_cast<double>(CurrentCorrectVoxels) / ModelTotalVoxels * 100.0);
}

float GameplayData::CurrentCorrectOuterVoxelsPercent() const
{
    if (ModelTotalOuterVoxels == 0)
        return 0;
    return static_cast<float>(static_cast<double>(CurrentCorrectOuterVoxels) / ModelTotalOuterVoxels * 100.0);
}

std::string GameplayData::ToString() const
{
    return Engine::Format("Time {0} -  CurrentCorrects {1}", ElapsedTime, CurrentCorrectVoxels);
}

} // namespace Game::Logic::Gameplay
