#pragma once
// The random challenge the server assigns.
#include <array>
#include <memory>
#include <string>

#include "player/challenges/ChallengeDefinition.h"
#include "player/model/JsonReader.h"

namespace Game::GameData {

class RandomChallengeDefinition : public ChallengeDefinition
{
public:
    // Reads the challenge object (absent: empty texts, version 0, no server rules).
    // Its rules come first, in order, then the correct-voxels rule that wins the game;
    // a rule entry the factory does not know is skipped.
    explicit RandomChallengeDefinition(const PlayerData::Json* data);

    std::string FinishAnimEffect() const override;
    // Reports the result (won, lost or cancelled) with the whole seconds played. A won game waits
    // for the prizes; a lost one stops waiting at once. A failed report stops the waiting and
    // leaves a won game with no prizes, so that its win popup still comes.
    void OnChallengeCompleted(bool win, const GameplayData& data) override;
    // The wait blocker gets its dark look with the spinner.
    void OnGameWonAnimFinished() override;
    // The random win popup, once the prizes have arrived (checked at the end of every frame).
    void ShowWinPopup(std::shared_ptr<WinPopupParameters> parameters) override;
    std::array<Engine::Color, 2> GetBackgroundColors() const override;

private:
    void OnChallengeEffectsReceived(const EffectList& effects);
};

} // namespace Game::GameData
