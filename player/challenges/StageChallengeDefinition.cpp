/*
 * Turns a story stage into a challenge, reports its win and brings the granted rewards to the win
 * popup. Rewards and popup may come in either order: the success callback stores the rewards and
 * writes them into a popup already open, while ShowWinPopup copies rewards already stored and
 * remembers the popup for later. The stage's island selects the platform texture, the background
 * colours and an extra rule.
 */
#include "player/challenges/StageChallengeDefinition.h"

#include <stdexcept>

#include "engine/log/Debug.h"
#include "player/challenges/ChallengeServices.h"
#include "player/challenges/CorrectVoxelsRule.h"
#include "player/challenges/DisableCancelRule.h"
#include "player/challenges/WinPopupParameters.h"
#include "player/model/Island.h"
#include "player/settings/GameSettings.h"

namespace Game::GameData {

using namespace Logic::Gameplay::GameRules;

std::shared_ptr<StageChallengeDefinition> StageChallengeDefinition::Create(std::shared_ptr<PlayerData::Stage> stage)
{
    return std::make_shared<StageChallengeDefinition>(std::move(stage));
}

StageChallengeDefinition::StageChallengeDefinition(std::shared_ptr<PlayerData::Stage> stage)
    : _stageData(std::move(stage))
{
    // Checked once here, because the other methods dereference _stageData without testing it.
    if (!_stageData)
        throw std::invalid_argument("A stage challenge needs a stage");
    _displayName = _stageData->DisplayName;
    _blueprintId = _stageData->BlueprintId;
    _blueprintVersion = _stageData->BlueprintVersion;
    auto island = _stageData->Island();
    if (island && island->Number == 1)
        _levelRules.push_back(std::make_shared<DisableCancelRule>());
    _levelRules.push_back(std::make_shared<CorrectVoxelsRule>(100, false, RuleType::Result::WIN));
    _modelType = GameMode::STORY;
    _isFirstTime = true;
    _waitServerResponse = true;
}

std::string StageChallengeDefinition::PlatformTextureName() const
{
    auto island = _stageData->Island();
    // An island with the id "island2" gives "Textures/Platforms/island2Platform".
    return "Textures/Platforms/" + (island ? island->Id : std::string()) + "Platform";
}

void StageChallengeDefinition::OnChallengeCompleted(bool win, const GameplayData& data)
{
    SendEvent(win, data);
    auto& services = ChallengeServices::Current();
    // The finish event has already gone out by now, so these cases skip just the server report.
    if (_isRebuild || Settings::GameSettings::DebugIgnoreLocks() || !win || !services.CompleteStage) {
        _waitServerResponse = false;
        return;
    }
    std::weak_ptr<ChallengeDefinition> weak = weak_from_this();
    // Shared by the success and failure callbacks; the lock keeps a late reply from writing to a
    // challenge that no longer exists.
    auto stopWaiting = [weak, this] {
        if (weak.lock())
            _waitServerResponse = false;
    };
    services.CompleteStage(
        _stageData->Id,
        [weak, this, stopWaiting](const EffectList& effects) {
            if (weak.lock()) {
                // The rewards show on the win popup, open already or still to come.
                _rewards = effects;
                // The popup is held weakly, so one that is gone is skipped and the rewards remain
                // in _rewards.
                if (auto popup = _winPopup.lock())
                    popup->effects = effects;
            }
            // Runs after the rewards are stored, so that after a successful report the waiting
            // ends with _rewards already filled.
            stopWaiting();
        },
        [stopWaiting](const std::string& code, const std::string& message) {
            Engine::Debug::LogError("Stage report failed: " + code + " - " + message);
            stopWaiting();
        });
    if (services.SetWaitBlockerVisibility)
        services.SetWaitBlockerVisibility(false);
}

void StageChallengeDefinition::ShowWinPopup(std::shared_ptr<WinPopupParameters> parameters)
{
    if (parameters) {
        if (_rewards)
            parameters->effects = *_rewards;
        // Remembered before the popup is shown, so a reply arriving from then on finds the
        // parameters to update.
        _winPopup = parameters;
    }
    ShowStageWinPopup(parameters);
}

std::array<Engine::Color, 2> StageChallengeDefinition::GetBackgroundColors() const
{
    auto island = _stageData->Island();
    std::string id = island ? island->Id : std::string();
    if (id == "island2")
        return {Rgb(71, 32, 144), Rgb(5, 22, 36)};
    if (id == "island3")
        return {Rgb(105, 0, 105), Rgb(5, 0, 221)};
    if (id == "island4")
        return {Rgb(237, 225, 156), Rgb(54, 107, 153)};
    // An unknown id logs the error and then falls through to the island1 colours.
    if (id != "island1")
        Engine::Debug::LogError("Missing island color definition");
    return {Rgb(57, 238, 247), Rgb(0, 54, 146)};
}

} // namespace Game::GameData
