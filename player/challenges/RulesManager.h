#pragma once
// Evaluates the rules of one attempt in order.
#include <memory>
#include <typeinfo>
#include <vector>

#include "player/challenges/IGameRule.h"

namespace Game::Logic::Gameplay::GameRules {

class RulesManager
{
public:
    enum class ResultType
    {
        WIN = 0,
        LOSE = 1,
    };
    using RulePtr = std::shared_ptr<IGameRule>;

    // Appends the rules in order (null entries are skipped); with enableAll,
    // then enables every rule held.
    void AddRules(const std::vector<RulePtr>& newRules, bool enableAll);
    // Appends one rule and logs it; a null rule is ignored.
    void AddRule(RulePtr rule);
    // Calls GameStart of every rule, enabled or not.
    void GameStart(GameplayData& data);
    // True when every enabled rule holds.
    bool GameUpdate(const GameplayData& data) const;
    // The first enabled rule that ends the game, or null.
    RulePtr GameFinish(const GameplayData& data) const;

    // The first rule whose exact class is T, enabled or not.
    template <typename T> std::shared_ptr<T> GetRuleByType() const
    {
        for (const RulePtr& rule : rules) {
            const IGameRule& held = *rule;
            if (typeid(held) == typeid(T))
                return std::static_pointer_cast<T>(rule);
        }
        return nullptr;
    }

    const std::vector<RulePtr>& Rules() const { return rules; }

private:
    std::vector<RulePtr> rules;
};

} // namespace Game::Logic::Gameplay::GameRules
