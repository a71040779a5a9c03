/*
 * Overrides nine of the release manager's commands and leaves the others, such as ActivateCapsule
 * and SetPreference, to run as inherited. Code that holds an ICommandManager needs no change,
 * because the signatures are the same.
 */
#pragma once
// The release manager plus a check of the player model after each successful command.
#include "server/commands/ReleaseCommandsManager.h"

namespace Game::Api::Commands {

class DebugCommandsManager : public ReleaseCommandsManager
{
public:
    void ExtendChallengeTime(const std::optional<TimeExtension>& extension, ValidationCallback v,
                             VoidCallback s) override;
    // A default argument follows the static type of the caller's pointer, not the override that
    // runs, so keep this one equal to those in ICommandManager and ReleaseCommandsManager.
    void CompleteChallenge(bool success, int seconds, Callback<EffectList> s, FailCallback f = nullptr) override;
    void ActivateStage(const std::string& stageId, ValidationCallback v, VoidCallback s) override;
    void ActivateSpot(const std::string& spotId, ValidationCallback v, VoidCallback s) override;
    void CompleteStage(const std::string& stageId, Callback<EffectList> s, FailCallback f = nullptr) override;
    void AccelerateCapsule(const std::string& capsuleId, ValidationCallback v, Callback<EffectList> s) override;
    void CollectCapsule(const std::string& capsuleId, ValidationCallback v, Callback<EffectList> s) override;
    void SellModel(const std::string& modelId, VoidCallback s) override;
    void PlaceModel(const std::string& modelId, const std::string& spotId, Callback<EffectList> s) override;
};

} // namespace Game::Api::Commands
