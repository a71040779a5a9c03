#pragma once
// The tutorial game, with its pre-built cells.
#include <array>
#include <memory>
#include <string>

#include "player/challenges/ChallengeDefinition.h"

namespace Game::GameData {

class TutorialChallengeDefinition : public ChallengeDefinition
{
public:
    // The pre-built cells come from the resource "zuvevidBlueprint/initial_setup"; throws
    // PlayerData::DataFormatException when a position is not three integers.
    static std::shared_ptr<TutorialChallengeDefinition> Create(std::string displayName, std::string blueprintId,
                                                               int blueprintVersion);
    TutorialChallengeDefinition(std::string displayName, std::string blueprintId, int blueprintVersion);

    std::string PlatformTextureName() const override;
    // Only the finish event: the tutorial reports nothing.
    void OnChallengeCompleted(bool win, const GameplayData& data) override;
    void ShowWinPopup(std::shared_ptr<WinPopupParameters> parameters) override;
    std::array<Engine::Color, 2> GetBackgroundColors() const override;
};

} // namespace Game::GameData
