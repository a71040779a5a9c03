#pragma once
// A story stage of the map, and the rebuild of a completed stage.
#include <array>
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "player/challenges/ChallengeServices.h"
#include "player/model/Stage.h"

namespace Game::GameData {

// The end-of-game operations every kind but the random one overrides.
class PlayableChallengeDefinition : public ChallengeDefinition
{
public:
    virtual std::string FinishAnimEffect() const { return "Particles/FX_EndStageModel"; }
    virtual std::string PlatformTextureName() const { return "Textures/Platforms/randomPlatform"; }
    // Sends the finish analytics event.
    virtual void OnChallengeCompleted(bool win, const GameplayData& data);
    virtual void OnGameWonAnimFinished() {}
    virtual void ShowWinPopup(WinPopupParameters& /*parameters*/) {}
    virtual std::array<Engine::Color, 2> GetBackgroundColors() const
    {
        return {Engine::Color(0, 0, 0, 0), Engine::Color(0, 0, 0, 0)};
    }

protected:
    // The stage win popup with this definition.
    void ShowStageWinPopup(WinPopupParameters& parameters);
    std::weak_ptr<PlayableChallengeDefinition> self;

public:
    // Lets the definition hand itself to the win popup; the makers below call it.
    static void BindSelf(const std::shared_ptr<PlayableChallengeDefinition>& definition)
    {
        definition->self = definition;
    }
};

class StageChallengeDefinition : public PlayableChallengeDefinition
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
    void ShowWinPopup(WinPopupParameters& parameters) override { ShowStageWinPopup(parameters); }
    std::array<Engine::Color, 2> GetBackgroundColors() const override;

protected:
    bool _isRebuild = false;
    std::shared_ptr<PlayerData::Stage> _stageData;
};

class ReplayStageChallengeDefinition : public StageChallengeDefinition
{
public:
    static std::shared_ptr<ReplayStageChallengeDefinition> Create(std::shared_ptr<PlayerData::Stage> stage,
                                                                  int blueprintVersion);
    ReplayStageChallengeDefinition(std::shared_ptr<PlayerData::Stage> stage, int blueprintVersion);
};

} // namespace Game::GameData
