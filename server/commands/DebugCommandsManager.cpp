/*
 * Adds a state check around the release manager's operations. Each method takes a snapshot, wraps
 * the caller's success callback and then calls the release version, which does the real work. When
 * the operation succeeds, the wrapper hands the snapshot to the checker before it calls the
 * caller. Without a checker the wrapper only passes the call through.
 */
#include "server/commands/DebugCommandsManager.h"

namespace Game::Api::Commands {

namespace {
// The snapshot before the command, and a success callback that checks first.
struct Check
{
    // Must be declared before the snapshot, whose initializer uses it. Keeping the pointer also
    // means the checker that took the snapshot does the check, even if another is installed
    // meanwhile.
    std::shared_ptr<IStateChecker> checker = ClientServices::StateChecker();
    CheckingState before = checker ? checker->CurrentState() : CheckingState{};

    VoidCallback Then(std::function<void(IStateChecker&, const CheckingState&)> check, VoidCallback s) const
    {
        // Everything is captured by value because the answer can arrive after the method, and the
        // Check in it, are gone.
        return [checker = checker, before = before, check, s] {
            // The check comes before the caller's callback, which might change the state and spoil
            // the comparison.
            if (checker)
                check(*checker, before);
            if (s)
                s();
        };
    }
    // Does the same for operations that return effects, which go to both the check and the caller.
    Callback<EffectList> ThenEffects(std::function<void(IStateChecker&, const CheckingState&, const EffectList&)> check,
                                     Callback<EffectList> s) const
    {
        return [checker = checker, before = before, check, s](const EffectList& effects) {
            if (checker)
                check(*checker, before, effects);
            if (s)
                s(effects);
        };
    }
};
} // namespace

void DebugCommandsManager::ExtendChallengeTime(const std::optional<TimeExtension>& extension, ValidationCallback v,
                                               VoidCallback s)
{
    // The snapshot is taken here and must come before the release call, since a command may change
    // the local state as soon as it starts.
    Check c;
    auto check = [extension](IStateChecker& k, const CheckingState& b) {
        // Without an extension there is no value to compare against, so only the caller's callback
        // runs.
        if (extension)
            k.CheckExtendChallengeTime(b, *extension);
    };
    ReleaseCommandsManager::ExtendChallengeTime(extension, v, c.Then(check, s));
}

void DebugCommandsManager::CompleteChallenge(bool success, int seconds, Callback<EffectList> s, FailCallback f)
{
    Check c;
    auto check = [](IStateChecker& k, const CheckingState& b, const EffectList& e) { k.CheckEffectsResult(b, e); };
    ReleaseCommandsManager::CompleteChallenge(success, seconds, c.ThenEffects(check, s), f);
}

void DebugCommandsManager::ActivateStage(const std::string& stageId, ValidationCallback v, VoidCallback s)
{
    Check c;
    // The id is copied into the lambda, since the caller's string may no longer exist when the
    // answer comes.
    auto check = [stageId](IStateChecker& k, const CheckingState& b) { k.CheckActivateStage(b, stageId); };
    ReleaseCommandsManager::ActivateStage(stageId, v, c.Then(check, s));
}

void DebugCommandsManager::ActivateSpot(const std::string& spotId, ValidationCallback v, VoidCallback s)
{
    Check c;
    auto check = [spotId](IStateChecker& k, const CheckingState& b) { k.CheckActivateSpot(b, spotId); };
    ReleaseCommandsManager::ActivateSpot(spotId, v, c.Then(check, s));
}

void DebugCommandsManager::CompleteStage(const std::string& stageId, Callback<EffectList> s, FailCallback f)
{
    Check c;
    auto check = [stageId](IStateChecker& k, const CheckingState& b, const EffectList& e) {
        k.CheckCompleteStage(b, e, stageId);
    };
    // The fail callback is passed on unwrapped, so a failed operation runs no check.
    ReleaseCommandsManager::CompleteStage(stageId, c.ThenEffects(check, s), f);
}

void DebugCommandsManager::AccelerateCapsule(const std::string& capsuleId, ValidationCallback v, Callback<EffectList> s)
{
    Check c;
    // Accelerating shares its check with collecting: both compare the snapshot with the returned
    // effects.
    auto check = [](IStateChecker& k, const CheckingState& b, const EffectList& e) { k.CheckCollectCapsule(b, e); };
    ReleaseCommandsManager::AccelerateCapsule(capsuleId, v, c.ThenEffects(check, s));
}

void DebugCommandsManager::CollectCapsule(const std::string& capsuleId, ValidationCallback v, Callback<EffectList> s)
{
    Check c;
    auto check = [](IStateChecker& k, const CheckingState& b, const EffectList& e) { k.CheckCollectCapsule(b, e); };
    ReleaseCommandsManager::CollectCapsule(capsuleId, v, c.ThenEffects(check, s));
}

void DebugCommandsManager::SellModel(const std::string& modelId, VoidCallback s)
{
    Check c;
    // This operation returns no effects, so the check works from the snapshot and the model id.
    auto check = [modelId](IStateChecker& k, const CheckingState& b) { k.CheckSellModel(b, modelId); };
    ReleaseCommandsManager::SellModel(modelId, c.Then(check, s));
}

void DebugCommandsManager::PlaceModel(const std::string& modelId, const std::string& spotId, Callback<EffectList> s)
{
    Check c;
    // The check gets only the snapshot and the effects, not the model or spot id.
    auto check = [](IStateChecker& k, const CheckingState& b, const EffectList& e) { k.CheckPlaceModel(b, e); };
    ReleaseCommandsManager::PlaceModel(modelId, spotId, c.ThenEffects(check, s));
}

} // namespace Game::Api::Commands
