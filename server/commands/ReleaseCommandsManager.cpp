/*
 * Turns each interface call into a new command object and hands it to Execute, which returns
 * before the command has ended. Run, behind Execute, raises the wait blocker if the command asks
 * for it, starts the command on the RequestsManager and passes it a finishing step. That step
 * calls ReportException when there was an error, then lowers the blocker. The class has no fields,
 * so calls share no state here; what they share is the request queue and the blocker.
 */
#include "server/commands/ReleaseCommandsManager.h"

#include "server/endpoints/AccelerateCapsuleCommand.h"
#include "server/endpoints/ActivateCapsuleCommand.h"
#include "server/endpoints/ActivateIslandCommand.h"
#include "server/endpoints/ActivateSpotCommand.h"
#include "server/endpoints/ActivateStageCommand.h"
#include "server/endpoints/AddFundsCommand.h"
#include "server/endpoints/CollectCapsuleCommand.h"
#include "server/endpoints/CompleteChallengeCommand.h"
#include "server/endpoints/CompleteStageCommand.h"
#include "server/endpoints/CreateProfileCommand.h"
#include "server/endpoints/ExtendChallengeTimeCommand.h"
#include "server/endpoints/GetBlueprintCommand.h"
#include "server/endpoints/GetBlueprintsCommand.h"
#include "server/endpoints/GetCustomChallengeCommand.h"
#include "server/endpoints/GetPlayerStateCommand.h"
#include "server/endpoints/GetRandomChallengeCommand.h"
#include "server/endpoints/LinkSocialCommand.h"
#include "server/endpoints/PlaceModelCommand.h"
#include "server/endpoints/RegisterDeviceCommand.h"
#include "server/endpoints/SellModelCommand.h"
#include "server/endpoints/SetPreferenceCommand.h"
#include "server/endpoints/SignUpGuestCommand.h"
#include "server/endpoints/SignUpSocialCommand.h"

namespace Game::Api::Commands {

using namespace Accounts;
using Corvane::Utils::Void;

// Rethrowing is the way to look inside an exception_ptr, and it needs a non-null one; the
// finishing step in Run tests for that first. Nothing thrown by the command or by f may leave this
// method, because the blocker is lowered and the waiter released only after it returns.
void ReleaseCommandsManager::ReportException(std::exception_ptr error, const FailCallback& f)
{
    // This text stays when the thrown object is not a std::exception: after a throw of 42, f would
    // receive "exception" and "unknown exception".
    std::string message = "unknown exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Engine::Debug::LogException(e);
        // The text is copied because e may be gone once the handler ends, while f is called
        // further down.
        message = e.what();
    } catch (...) {
        Engine::Debug::LogException(message);
    }
    // Many commands here pass no fail callback. Calling an empty std::function would throw
    // std::bad_function_call and add a second, misleading entry to the log.
    if (!f)
        return;
    // The caller's callback may throw too. Its exception is logged and dropped; if it escaped, the
    // wait blocker would stay up and a routine in ExecuteAndWait would never see its flag set.
    try {
        // The same code that SendRequest sets on a result when its request routine throws, so
        // callers can treat both cases alike.
        f("exception", message);
    } catch (const std::exception& e) {
        Engine::Debug::LogException(e);
    } catch (...) {
        Engine::Debug::LogException(std::string("unknown exception in a fail callback"));
    }
}

void ReleaseCommandsManager::SignUpGuest(ValidationCallback v, Callback<Credentials> s)
{
    // The template argument is the type of data that s receives and must match the command's own
    // Command<T> base. The null last argument means that an exception is logged but not reported
    // to the caller.
    Execute<Credentials>(std::make_shared<SignUpGuestCommand>(), v, s, nullptr);
}
void ReleaseCommandsManager::SignUpSocial(const Social::SocialNetwork* network, const std::string& socialId,
                                          const std::string& token, ValidationCallback v, Callback<Credentials> s)
{
    Execute<Credentials>(std::make_shared<SignUpSocialCommand>(network, socialId, token), v, s, nullptr);
}
void ReleaseCommandsManager::LinkSocial(const Social::SocialNetwork* network, const std::string& socialId,
                                        const std::string& token, ValidationCallback v, Callback<Credentials> s)
{
    Execute<Credentials>(std::make_shared<LinkSocialCommand>(network, socialId, token), v, s, nullptr);
}
void ReleaseCommandsManager::GetPlayerState(Callback<PlayerStatePtr> s)
{
    // A null validation callback is passed because the interface offers the caller none for this
    // operation.
    Execute<PlayerStatePtr>(std::make_shared<GetPlayerStateCommand>(), nullptr, s, nullptr);
}
void ReleaseCommandsManager::CreateProfile(const std::string& name, PlayerData::UserGender gender, int age,
                                           PlayerData::UserAvatar avatar, ValidationCallback v, VoidCallback s)
{
    // The command yields a Void value, while s takes no argument. WrapVoidAction bridges the two
    // and tests s when it is called, so an empty s is fine.
    Execute<Void>(std::make_shared<CreateProfileCommand>(name, gender, age, avatar), v, WrapVoidAction(s), nullptr);
}
void ReleaseCommandsManager::RegisterDevice(const std::string& deviceId, const std::string& notificationToken)
{
    // The success callback is null itself here, not a wrapper around an empty one as
    // WrapVoidAction would give, so Command<Void> has to cope with both forms.
    Execute<Void>(std::make_shared<RegisterDeviceCommand>(deviceId, notificationToken), nullptr, nullptr, nullptr);
}
void ReleaseCommandsManager::GetBlueprint(const std::string& blueprintId, Callback<BlueprintPtr> s, FailCallback f)
{
    // Run uses f twice: it goes to the command's Start and also into the finishing step, which
    // calls it with "exception" if the command throws.
    Execute<BlueprintPtr>(std::make_shared<GetBlueprintCommand>(blueprintId), nullptr, s, f);
}
void ReleaseCommandsManager::GetBlueprints(const std::vector<std::string>& blueprintsIds, Callback<BlueprintList> s,
                                           FailCallback f)
{
    Execute<BlueprintList>(std::make_shared<GetBlueprintsCommand>(blueprintsIds), nullptr, s, f);
}
void ReleaseCommandsManager::GetRandomChallenge(Callback<ChallengePtr> s)
{
    Execute<ChallengePtr>(std::make_shared<GetRandomChallengeCommand>(), nullptr, s, nullptr);
}
void ReleaseCommandsManager::GetCustomChallenge(const std::string& modelId, ValidationCallback v,
                                                Callback<ChallengePtr> s, FailCallback f)
{
    Execute<ChallengePtr>(std::make_shared<Cheats::GetCustomChallengeCommand>(modelId), v, s, f);
}
void ReleaseCommandsManager::ExtendChallengeTime(const std::optional<TimeExtension>& extension, ValidationCallback v,
                                                 VoidCallback s)
{
    Execute<Void>(std::make_shared<ExtendChallengeTimeCommand>(extension), v, WrapVoidAction(s), nullptr);
}
void ReleaseCommandsManager::CompleteChallenge(bool success, int seconds, Callback<EffectList> s, FailCallback f)
{
    // The default for f stands in the header alone, since C++ does not allow it to be repeated in
    // this definition.
    Execute<EffectList>(std::make_shared<CompleteChallengeCommand>(success, seconds), nullptr, s, f);
}
void ReleaseCommandsManager::ActivateIsland(const std::string& islandId, ValidationCallback v)
{
    Execute<Void>(std::make_shared<ActivateIslandCommand>(islandId), v, nullptr, nullptr);
}
void ReleaseCommandsManager::ActivateStage(const std::string& stageId, ValidationCallback v, VoidCallback s)
{
    Execute<Void>(std::make_shared<ActivateStageCommand>(stageId), v, WrapVoidAction(s), nullptr);
}
void ReleaseCommandsManager::ActivateSpot(const std::string& spotId, ValidationCallback v, VoidCallback s)
{
    Execute<Void>(std::make_shared<ActivateSpotCommand>(spotId), v, WrapVoidAction(s), nullptr);
}
void ReleaseCommandsManager::CompleteStage(const std::string& stageId, Callback<EffectList> s, FailCallback f)
{
    Execute<EffectList>(std::make_shared<CompleteStageCommand>(stageId), nullptr, s, f);
}
void ReleaseCommandsManager::ActivateCapsule(const std::string& capsuleId, ValidationCallback v)
{
    Execute<Void>(std::make_shared<ActivateCapsuleCommand>(capsuleId), v, nullptr, nullptr);
}
void ReleaseCommandsManager::AccelerateCapsule(const std::string& capsuleId, ValidationCallback v,
                                               Callback<EffectList> s)
{
    Execute<EffectList>(std::make_shared<AccelerateCapsuleCommand>(capsuleId), v, s, nullptr);
}
void ReleaseCommandsManager::CollectCapsule(const std::string& capsuleId, ValidationCallback v, Callback<EffectList> s)
{
    Execute<EffectList>(std::make_shared<CollectCapsuleCommand>(capsuleId), v, s, nullptr);
}
void ReleaseCommandsManager::SellModel(const std::string& modelId, VoidCallback s)
{
    Execute<Void>(std::make_shared<SellModelCommand>(modelId), nullptr, WrapVoidAction(s), nullptr);
}
void ReleaseCommandsManager::PlaceModel(const std::string& modelId, const std::string& spotId, Callback<EffectList> s)
{
    // The effects reach the caller through s, unlike in SellModel, whose success carries no data.
    Execute<EffectList>(std::make_shared<PlaceModelCommand>(modelId, spotId), nullptr, s, nullptr);
}
void ReleaseCommandsManager::SetPreference(const std::string& key, const std::string& value)
{
    Execute<Void>(std::make_shared<SetPreferenceCommand>(key, value), nullptr, nullptr, nullptr);
}
void ReleaseCommandsManager::AddFunds(const std::string& type, int quantity)
{
    Execute<Void>(std::make_shared<Cheats::AddFundsCommand>(type, quantity), nullptr, nullptr, nullptr);
}

} // namespace Game::Api::Commands
