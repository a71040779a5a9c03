#pragma once
// The parameter record of the win popups: the constructor fills the blueprint and the closing
// callback, the challenge definition itself and, for a random challenge, the prizes.
#include <functional>
#include <memory>

#include "player/challenges/ChallengeDefinition.h"

namespace Game::GameData {

class BlueprintDefinition;

struct WinPopupParameters
{
    std::shared_ptr<ChallengeDefinition> challengeDef;
    ChallengeDefinition::EffectList effects;
    std::shared_ptr<BlueprintDefinition> bpDef;
    std::function<void()> onClosed;
};

} // namespace Game::GameData
