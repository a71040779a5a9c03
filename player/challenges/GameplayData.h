#pragma once
// The record of one attempt at a construction game.
#include <map>
#include <optional>
#include <string>

#include "player/challenges/TimeExtension.h"

namespace Game::Logic::Gameplay {

enum class GameplayState
{
    None = 0,
    Starting = 1,
    Playing = 2,
    Paused = 3,
    Finishing = 4,
    Restarting = 5,
    Won = 6,
    Lost = 7,
};

class GameplayData
{
public:
    using TimeExtension = GameRules::TimeExtension;

    GameplayState State = GameplayState::None;
    std::string BlueprintId;
    float ElapsedTime = 0;
    float TimeLimit = 0;
    std::optional<TimeExtension> Extension;
    int MovementsCount = 0;
    int TotalErrorsCount = 0;
    int CurrentCorrectVoxels = 0;
    int CurrentCorrectOuterVoxels = 0;
    int ModelTotalVoxels = 0;
    int ModelTotalOuterVoxels = 0;
    int ResetCount = 0;
    int CurrentIncorrectVoxels = 0;
    int TimesAddedExtraTime = 0;
    int CurrentBombsUsed = 0;

    // Back to a fresh record; the blueprint id, elapsed time, model totals and the
    // reset, extension and bomb counters keep their values.
    void Reset();
    void AddCorrectCorrectVoxel(const std::string& platformId);
    void RemoveCorrectCorrectVoxel(const std::string& platformId);
    int CurrentCorrectVoxelsPerPlatofrm(const std::string& platformId) const;
    // No correct voxel on any platform (before counting again the voxels that stand).
    void ClearCorrectVoxels();
    bool HasAddedVoxels() const { return CurrentCorrectVoxels + CurrentIncorrectVoxels != 0; }
    float CurrentCorrectVoxelsPercent() const;
    float CurrentCorrectOuterVoxelsPercent() const;
    std::string ToString() const;

private:
    std::map<std::string, int> currentCorrectVoxelsPerPlatofrm;
};

} // namespace Game::Logic::Gameplay
