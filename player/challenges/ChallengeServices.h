#pragma once
// What the challenge definitions ask of the layers above: the end-of-game reports (server client),
// the wait blocker's look (screens), the finish analytics event and the win popups.
// Each is a function the program installs; an absent one does nothing.
#include <functional>
#include <memory>
#include <string>

#include "player/challenges/ChallengeDefinition.h"
#include "player/challenges/GameplayData.h"
#include "player/challenges/WinPopupParameters.h"

namespace Game::GameData {

using Logic::Gameplay::GameplayData;

struct ChallengeServices
{
    using Effects = ChallengeDefinition::EffectList;
    using Fail = std::function<void(const std::string& code, const std::string& message)>;
    using ShowPopup = std::function<void(const std::shared_ptr<WinPopupParameters>& parameters)>;

    std::function<void(const std::string& stageId, std::function<void(const Effects&)> onSuccess, Fail onFail)>
        CompleteStage;
    std::function<void(bool win, int seconds, std::function<void(const Effects&)> onSuccess, Fail onFail)>
        CompleteChallenge;
    std::function<void(bool visible)> SetWaitBlockerVisibility;
    std::function<void(const GameplayData& data, const ChallengeDefinition& challenge, bool won)> SendFinishEvent;
    ShowPopup ShowWinStagePopup;
    ShowPopup ShowWinRandomPopup;

    static ChallengeServices& Current();
};

inline ChallengeServices& ChallengeServices::Current()
{
    static ChallengeServices services;
    return services;
}

} // namespace Game::GameData
