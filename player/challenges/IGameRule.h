#pragma once
// A rule of a construction game: holds while the game may go on.
namespace Game::Logic::Gameplay {
class GameplayData;
}

namespace Game::Logic::Gameplay::GameRules {

class RuleType
{
public:
    // What a rule decides when it ends the game.
    enum class Result
    {
        WIN = 0,
        LOSE = 1,
        NONE = 2,
        RESET = 3,
    };
};

class IGameRule
{
public:
    virtual ~IGameRule() = default;
    virtual RuleType::Result GetRuleType() const = 0;
    virtual bool CheckCondition(const GameplayData& data) const = 0;
    virtual void GameStart(GameplayData& data) = 0;
    virtual bool GameFinish(const GameplayData& data) const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool IsEnabled() const = 0;
};

} // namespace Game::Logic::Gameplay::GameRules
