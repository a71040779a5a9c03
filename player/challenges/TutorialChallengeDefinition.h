#pragma once
// The tutorial game, and a plain level.
#include <memory>
#include <string>

#include "player/challenges/StageChallengeDefinition.h"

namespace Game::GameData {

class TutorialChallengeDefinition : public PlayableChallengeDefinition
{
public:
    // The pre-built cells come from the resource "zuvevidBlueprint/initial_setup"; throws
    // PlayerData::DataFormatException when a position is not three integers.
    static std::shared_ptr<TutorialChallengeDefinition> Create(std::string displayName, std::string blueprintId,
                                                               int blueprintVersion);
    TutorialChallengeDefinition(std::string displayName, std::string blueprintId, int blueprintVersion);

    std::string PlatformTextureName() const override { return "Textures/Platforms/island1Platform"; }
    void ShowWinPopup(WinPopupParameters& parameters) override { ShowStageWinPopup(parameters); }
    std::array<Engine::Color, 2> GetBackgroundColors() const override;
};

class LevelChallengeDefinition : public PlayableChallengeDefinition
{
public:
    static std::shared_ptr<LevelChallengeDefinition> Create(std::string displayName, std::string blueprintId,
                                                            int blueprintVersion);
    LevelChallengeDefinition(std::string displayName, std::string blueprintId, int blueprintVersion);
    void ShowWinPopup(WinPopupParameters& parameters) override { ShowStageWinPopup(parameters); }
};

} // namespace Game::GameData
