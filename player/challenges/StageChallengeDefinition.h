#pragma once
// A story stage of the map.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "player/challenges/ChallengeDefinition.h"
#include "player/model/Stage.h"

namespace Game::GameData {

class StageChallengeDefinition : public ChallengeDefinition
{
public:
    static std::shared_ptr<StageChallengeDefinition> Create(std::shared_ptr<PlayerData::Stage> stage);

    explicit StageChallengeDefinition(std::shared_ptr<PlayerData::Stage> stage);
    const std::shared_ptr<PlayerData::Stage>& StageData() const { return _stageData; }
    bool IsRebuild() const { return _isRebuild; }

    std::string PlatformTextureName() const override;
    // Reports a won story stage; a rebuild, a loss or ignored locks stop waiting at once.
    // A failed report also stops the waiting.
    void OnChallengeCompleted(bool win, const GameplayData& data) override;
    void ShowWinPopup(std::shared_ptr<WinPopupParameters> parameters) override;
    std::array<Engine::Color, 2> GetBackgroundColors() const override;

protected:
    bool _isRebuild = false;
    std::shared_ptr<PlayerData::Stage> _stageData;
    // What the server granted for the win, and the win popup's parameters that show it.
    std::optional<EffectList> _rewards;
    std::weak_ptr<WinPopupParameters> _winPopup;
};

} // namespace Game::GameData
