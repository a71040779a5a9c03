#pragma once
// What one construction game plays: blueprint, rules and game mode, and what happens when it ends.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "player/challenges/IGameRule.h"

namespace Game::Api::Effects {
class IEffect;
}
namespace Game::Logic::Gameplay {
class GameplayData;
}

namespace Game::GameData {

struct WinPopupParameters;

// Definitions are held by shared pointers: the end-of-game answers and the win popup reach the
// definition through a weak reference, so one that is gone by then is left alone.
class ChallengeDefinition : public std::enable_shared_from_this<ChallengeDefinition>
{
public:
    enum class GameMode
    {
        STORY = 0,
        RANDOM = 1,
        TUTORIAL = 2,
    };
    using RulePtr = std::shared_ptr<Logic::Gameplay::GameRules::IGameRule>;
    using EffectList = std::vector<std::shared_ptr<Api::Effects::IEffect>>;
    using GameplayData = Logic::Gameplay::GameplayData;

    virtual ~ChallengeDefinition() = default;

    const std::optional<EffectList>& Effects() const { return _effects; }
    const std::optional<std::string>& DisplayName() const { return _displayName; }
    const std::optional<std::string>& BlueprintId() const { return _blueprintId; }
    int BlueprintVersion() const { return _blueprintVersion; }
    bool IsFirstTime() const { return _isFirstTime; }
    bool WaitServerResponse() const { return _waitServerResponse; }
    const std::vector<RulePtr>& LevelRules() const { return _levelRules; }
    const std::optional<std::vector<glm::vec3>>& PreloadedVoxels() const { return _preloadedVoxels; }
    void PreloadedVoxels(std::optional<std::vector<glm::vec3>> value) { _preloadedVoxels = std::move(value); }
    int StartingX() const { return _startingX; }
    int StartingY() const { return _startingY; }
    int StartingZ() const { return _startingZ; }
    bool StartFromFloor() const { return _startFromFloor; }
    GameMode ModelType() const { return _modelType; }

    // The particle effect played over the finished model.
    virtual std::string FinishAnimEffect() const;
    virtual std::string PlatformTextureName() const;
    // Called once when the game ends; sends the finish analytics event.
    virtual void OnChallengeCompleted(bool win, const GameplayData& data);
    // Called when the camera's win animation ends, before the win popup.
    virtual void OnGameWonAnimFinished();
    virtual void ShowWinPopup(std::shared_ptr<WinPopupParameters> parameters);
    // The two colours of the gameplay background gradient.
    virtual std::array<Engine::Color, 2> GetBackgroundColors() const;

protected:
    ChallengeDefinition() = default;

    void SendEvent(bool win, const GameplayData& data);
    // The stage win popup with this definition.
    void ShowStageWinPopup(const std::shared_ptr<WinPopupParameters>& parameters);
    static Engine::Color Rgb(int r, int g, int b);

    std::optional<EffectList> _effects;
    std::optional<std::string> _displayName;
    std::optional<std::string> _blueprintId;
    int _blueprintVersion = 0;
    bool _isFirstTime = true;
    bool _waitServerResponse = true;
    std::vector<RulePtr> _levelRules;
    std::optional<std::vector<glm::vec3>> _preloadedVoxels;
    int _startingX = 0;
    int _startingY = 0;
    int _startingZ = 0;
    bool _startFromFloor = true;
    GameMode _modelType = GameMode::STORY;
};

} // namespace Game::GameData
