/*
 * Gives callers one interface for every server operation and passes each call, with its callbacks,
 * to the manager chosen in Initialize. No checking, queuing or error handling happens at this
 * level. The signatures show what a caller can learn: a validation callback for the local check, a
 * success callback for the result and, on some operations, a fail callback.
 */
#pragma once
// The game's single door to the server; forwards to the release or the debug manager.
#include <memory>

#include "foundation/core/SceneBehaviourSingleton.h"
#include "server/commands/ICommandManager.h"

namespace Game::Api::Commands {

// The forwarding methods are virtual, so a derived class can replace single operations and leave
// the rest to the manager.
class CommandsManager : public Corvane::Utils::SceneBehaviourSingleton<CommandsManager>
{
public:
    // The debug manager in a debug build, else the release manager.
    void Initialize() override;
    // The reference is good only after Initialize, and only until Initialize runs again and
    // replaces the manager.
    ICommandManager& Manager() { return *manager; }

    // Command::Start calls a validation callback for a passed check as well as a rejected one, so
    // a callback of this type must look at the verdict.
    virtual void SignUpGuest(ValidationCallback v, Callback<Accounts::Credentials> s) { manager->SignUpGuest(v, s); }
    // The network pointer is passed on as it is; nothing here takes ownership of it.
    virtual void SignUpSocial(const Social::SocialNetwork* network, const std::string& socialId,
                              const std::string& token, ValidationCallback v, Callback<Accounts::Credentials> s)
    {
        manager->SignUpSocial(network, socialId, token, v, s);
    }
    virtual void LinkSocial(const Social::SocialNetwork* network, const std::string& socialId, const std::string& token,
                            ValidationCallback v, Callback<Accounts::Credentials> s)
    {
        manager->LinkSocial(network, socialId, token, v, s);
    }
    // There is no fail callback, so a caller that waits for the state must not count on hearing
    // about a failure through this call.
    virtual void GetPlayerState(Callback<PlayerStatePtr> s) { manager->GetPlayerState(s); }
    virtual void CreateProfile(const std::string& name, PlayerData::UserGender gender, int age,
                               PlayerData::UserAvatar avatar, ValidationCallback v, VoidCallback s)
    {
        manager->CreateProfile(name, gender, age, avatar, v, s);
    }
    // Takes no callbacks, so the caller learns neither when it finished nor whether it worked.
    virtual void RegisterDevice(const std::string& deviceId, const std::string& notificationToken)
    {
        manager->RegisterDevice(deviceId, notificationToken);
    }
    virtual void GetBlueprint(const std::string& blueprintId, Callback<BlueprintPtr> s, FailCallback f)
    {
        manager->GetBlueprint(blueprintId, s, f);
    }
    virtual void GetBlueprints(const std::vector<std::string>& ids, Callback<BlueprintList> s, FailCallback f)
    {
        manager->GetBlueprints(ids, s, f);
    }
    virtual void GetRandomChallenge(Callback<ChallengePtr> s) { manager->GetRandomChallenge(s); }
    virtual void GetCustomChallenge(const std::string& modelId, ValidationCallback v, Callback<ChallengePtr> s,
                                    FailCallback f)
    {
        manager->GetCustomChallenge(modelId, v, s, f);
    }
    // An extension without a value is forwarded too; the debug manager then leaves out its state
    // check but still runs the success callback.
    virtual void ExtendChallengeTime(const std::optional<TimeExtension>& extension, ValidationCallback v,
                                     VoidCallback s)
    {
        manager->ExtendChallengeTime(extension, v, s);
    }
    // With the default, no fail callback is handed on, and a command skips an empty one, so a
    // caller that must react to a failure has to pass its own. The default belongs to this
    // declaration and applies to calls made through this class.
    virtual void CompleteChallenge(bool success, int seconds, Callback<EffectList> s, FailCallback f = nullptr)
    {
        manager->CompleteChallenge(success, seconds, s, f);
    }
    // Reports only the local check; there is no callback for the server's answer.
    virtual void ActivateIsland(const std::string& islandId, ValidationCallback v)
    {
        manager->ActivateIsland(islandId, v);
    }
    virtual void ActivateStage(const std::string& stageId, ValidationCallback v, VoidCallback s)
    {
        manager->ActivateStage(stageId, v, s);
    }
    virtual void ActivateSpot(const std::string& spotId, ValidationCallback v, VoidCallback s)
    {
        manager->ActivateSpot(spotId, v, s);
    }
    virtual void CompleteStage(const std::string& stageId, Callback<EffectList> s, FailCallback f = nullptr)
    {
        manager->CompleteStage(stageId, s, f);
    }
    virtual void ActivateCapsule(const std::string& capsuleId, ValidationCallback v)
    {
        manager->ActivateCapsule(capsuleId, v);
    }
    // The effects passed to the callback describe what the answer brought. A command applies its
    // effects before it calls back, so the callback should not apply them a second time.
    virtual void AccelerateCapsule(const std::string& capsuleId, ValidationCallback v, Callback<EffectList> s)
    {
        manager->AccelerateCapsule(capsuleId, v, s);
    }
    virtual void CollectCapsule(const std::string& capsuleId, ValidationCallback v, Callback<EffectList> s)
    {
        manager->CollectCapsule(capsuleId, v, s);
    }
    virtual void SellModel(const std::string& modelId, VoidCallback s) { manager->SellModel(modelId, s); }
    virtual void PlaceModel(const std::string& modelId, const std::string& spotId, Callback<EffectList> s)
    {
        manager->PlaceModel(modelId, spotId, s);
    }
    virtual void SetPreference(const std::string& key, const std::string& value) { manager->SetPreference(key, value); }
    virtual void AddFunds(const std::string& type, int quantity) { manager->AddFunds(type, quantity); }

private:
    // Empty until Initialize fills it, so Initialize must run before any operation is called. This
    // class is the sole owner.
    std::unique_ptr<ICommandManager> manager;
};

} // namespace Game::Api::Commands
