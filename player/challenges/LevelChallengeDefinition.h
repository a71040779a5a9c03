#pragma once
// A plain level: the correct-voxels rule alone, nothing reported.
#include <memory>
#include <string>

#include "player/challenges/ChallengeDefinition.h"

namespace Game::GameData {

class LevelChallengeDefinition : public ChallengeDefinition
{
public:
    static std::shared_ptr<LevelChallengeDefinition> Create(std::string displayName, std::string blueprintId,
                                                            int blueprintVersion);
    LevelChallengeDefinition(std::string displayName, std::string blueprintId, int blueprintVersion);

    // Only the finish event.
    void OnChallengeCompleted(bool win, const GameplayData& data) override;
    void ShowWinPopup(std::shared_ptr<WinPopupParameters> parameters) override;
};

} // namespace Game::GameData
