#pragma once
// What the lose popup is opened with: the challenge lost and the rule that decided it.
#include <memory>

#include "player/challenges/ChallengeDefinition.h"
#include "player/challenges/IGameRule.h"
#include "presentation/ui/UITypes.h"

namespace Game::UI {

class LosePopupParameters : public Corvane::UI::UIPopupParameters
{
public:
    LosePopupParameters(std::shared_ptr<GameData::ChallengeDefinition> definition,
                        std::shared_ptr<Logic::Gameplay::GameRules::IGameRule> rule,
                        Corvane::UI::OnPopupClosedDelegate popupClosedDelegate)
        : ChallengeDefinition(std::move(definition)), LoseRule(std::move(rule))
    {
        popupClosedCallback = std::move(popupClosedDelegate);
    }

    std::shared_ptr<GameData::ChallengeDefinition> ChallengeDefinition;
    std::shared_ptr<Logic::Gameplay::GameRules::IGameRule> LoseRule;
};

} // namespace Game::UI
