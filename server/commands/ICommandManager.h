/*
 * Gives game code one asynchronous interface to the server: every operation returns void, and its
 * outcome comes back through the callbacks passed in. By convention v concerns validation, s
 * receives the data of a success and f hears of a failure. An operation takes just the callbacks
 * its callers can use, so a missing parameter means that this outcome is not reported to them
 * through this interface.
 */
#pragma once
// One operation per server endpoint, with the caller's callbacks.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "player/challenges/TimeExtension.h"
#include "player/model/PlayerProfile.h"
#include "player/model/SocialNetwork.h"
#include "server/commands/Command.h"
#include "server/endpoints/CommandResultTypes.h"
#include "server/endpoints/Credentials.h"

namespace Game::Api::Commands {

using VoidCallback = std::function<void()>;
// The data comes by const reference, so a callback that needs it after returning should keep its
// own copy.
template <typename T> using Callback = std::function<void(const T&)>;
using TimeExtension = Logic::Gameplay::GameRules::TimeExtension;

class ICommandManager
{
public:
    virtual ~ICommandManager() = default;
    virtual void SignUpGuest(ValidationCallback v, Callback<Accounts::Credentials> s) = 0;
    virtual void SignUpSocial(const Social::SocialNetwork* network, const std::string& socialId,
                              const std::string& token, ValidationCallback v, Callback<Accounts::Credentials> s) = 0;
    virtual void LinkSocial(const Social::SocialNetwork* network, const std::string& socialId, const std::string& token,
                            ValidationCallback v, Callback<Accounts::Credentials> s) = 0;
    virtual void GetPlayerState(Callback<PlayerStatePtr> s) = 0;
    virtual void CreateProfile(const std::string& name, PlayerData::UserGender gender, int age,
                               PlayerData::UserAvatar avatar, ValidationCallback v, VoidCallback s) = 0;
    // With no callbacks at all, the caller cannot learn here whether the registration worked;
    // SetPreference and AddFunds follow the same pattern.
    virtual void RegisterDevice(const std::string& deviceId, const std::string& notificationToken) = 0;
    virtual void GetBlueprint(const std::string& blueprintId, Callback<BlueprintPtr> s, FailCallback f) = 0;
    virtual void GetBlueprints(const std::vector<std::string>& blueprintsIds, Callback<BlueprintList> s,
                               FailCallback f) = 0;
    virtual void GetRandomChallenge(Callback<ChallengePtr> s) = 0;
    virtual void GetCustomChallenge(const std::string& modelId, ValidationCallback v, Callback<ChallengePtr> s,
                                    FailCallback f) = 0;
    // The extension may be empty; ReleaseCommandsManager passes it on to the command as it is,
    // without testing it.
    virtual void ExtendChallengeTime(const std::optional<TimeExtension>& extension, ValidationCallback v,
                                     VoidCallback s) = 0;
    // The fail callback lets the end of a game stop waiting when the report fails.
    virtual void CompleteChallenge(bool success, int seconds, Callback<EffectList> s, FailCallback f = nullptr) = 0;
    // There is a validation callback but none for success, so code that must act after the
    // activation gets no signal from this call. ActivateCapsule is alike.
    virtual void ActivateIsland(const std::string& islandId, ValidationCallback v) = 0;
    virtual void ActivateStage(const std::string& stageId, ValidationCallback v, VoidCallback s) = 0;
    virtual void ActivateSpot(const std::string& spotId, ValidationCallback v, VoidCallback s) = 0;
    // As f defaults to null, an implementation has to test it before calling it.
    virtual void CompleteStage(const std::string& stageId, Callback<EffectList> s, FailCallback f = nullptr) = 0;
    virtual void ActivateCapsule(const std::string& capsuleId, ValidationCallback v) = 0;
    virtual void AccelerateCapsule(const std::string& capsuleId, ValidationCallback v, Callback<EffectList> s) = 0;
    virtual void CollectCapsule(const std::string& capsuleId, ValidationCallback v, Callback<EffectList> s) = 0;
    virtual void SellModel(const std::string& modelId, VoidCallback s) = 0;
    virtual void PlaceModel(const std::string& modelId, const std::string& spotId, Callback<EffectList> s) = 0;
    virtual void SetPreference(const std::string& key, const std::string& value) = 0;
    virtual void AddFunds(const std::string& type, int quantity) = 0;
};

} // namespace Game::Api::Commands
