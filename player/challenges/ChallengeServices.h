#pragma once
// What the challenge definitions ask of the layers above: the end-of-game reports (server client),
// the wait blocker's look (screens), the finish analytics event and the win popups.
// Each is a function the program installs; an absent one does nothing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "player/challenges/ChallengeDefinition.h"
#include "player/challenges/GameplayData.h"

namespace Game::GameData {

class BlueprintDefinition;
using Logic::Gameplay::GameplayData;

// The parameter record of the win popups.
struct WinPopupParameters
{
    std::shared_ptr<ChallengeDefinition> challengeDef;
    ChallengeDefinition::EffectList effects;
    std::shared_ptr<BlueprintDefinition> bpDef;
    std::function<void()> onClosed;
};

struct ChallengeServices
{
    using Effects = ChallengeDefinition::EffectList;
    using Fail = std::function<void(const std::string& code, const std::string& message)>;

    std::function<void(const std::string& stageId, std::function<void(const Effects&)> onSuccess, Fail onFail)>
        CompleteStage;
    std::function<void(bool win, int seconds, std::function<void(const Effects&)> onSuccess, Fail onFail)>
        CompleteChallenge;
    std::function<void(bool visible)> SetWaitBlockerVisibility;
    std::function<void(const GameplayData& data, const ChallengeDefinition& challenge, bool won)> SendFinishEvent;
    std::function<void(WinPopupParameters& parameters)> ShowWinStagePopup;
    std::function<void(WinPopupParameters& parameters)> ShowWinRandomPopup;

    static ChallengeServices& Current();
};

inline ChallengeServices& ChallengeServices::Current()
{
    static ChallengeServices services;
    return services;
}

} // namespace Game::GameData
