#pragma once
// The parameter record of the win popups: the constructor fills the blueprint and the closing
// callback, the challenge definition itself and the prizes (a story stage's arrive while its popup is open).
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
    // The player's experience when the challenge started, to tell what the win added.
    int prevXp = 0;
};

} // namespace Game::GameData
