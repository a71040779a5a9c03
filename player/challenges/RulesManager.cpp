/*
 * Keeps an ordered list of shared rules and passes the start, update and finish of a game on to
 * them. Both add methods drop null entries, which is why the loops here dereference without a
 * check.
 */
#include "player/challenges/RulesManager.h"

#include <cstdlib>
#include <cxxabi.h>

#include "engine/log/Debug.h"

namespace Game::Logic::Gameplay::GameRules {

namespace {

std::string FullTypeName(const IGameRule& rule)
{
    // Taken through a reference, typeid gives the rule's dynamic class rather than the interface.
    const char* mangled = typeid(rule).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : mangled;
    // The demangler allocates its result with malloc, so it is released with free, after name has
    // copied the text.
    std::free(demangled);
    // Written the dotted way type names are shown in the log: Game.Logic.Gameplay.GameRules.TimeLimitRule.
    std::string dotted;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name.compare(i, 2, "::") == 0) {
            dotted += '.';
            // Skips the second colon of the pair: "A::B" becomes "A.B".
            ++i;
        } else {
            dotted += name[i];
        }
    }
    return dotted;
}

} // namespace

void RulesManager::AddRules(const std::vector<RulePtr>& newRules, bool enableAll)
{
    for (const RulePtr& rule : newRules) {
        if (rule)
            rules.push_back(rule);
    }
    if (enableAll) {
        for (const RulePtr& rule : rules)
            rule->SetEnabled(true);
    }
}

void RulesManager::AddRule(RulePtr rule)
{
    if (!rule)
        return;
    Engine::Debug::Log("Add game rule " + FullTypeName(*rule));
    rules.push_back(std::move(rule));
}

void RulesManager::GameStart(GameplayData& data)
{
    for (const RulePtr& rule : rules)
        rule->GameStart(data);
}

bool RulesManager::GameUpdate(const GameplayData& data) const
{
    for (const RulePtr& rule : rules) {
        // Stops at the first enabled rule that fails; later rules are not asked. An empty list
        // yields true.
        if (rule->IsEnabled() && !rule->CheckCondition(data))
            return false;
    }
    return true;
}

RulesManager::RulePtr RulesManager::GameFinish(const GameplayData& data) const
{
    // Order decides: if two enabled rules would end the game together, the one added earlier is
    // returned.
    for (const RulePtr& rule : rules) {
        if (rule->IsEnabled() && rule->GameFinish(data))
            return rule;
    }
    return nullptr;
}

} // namespace Game::Logic::Gameplay::GameRules
