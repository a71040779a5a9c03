#pragma once
// Builds each command and runs it on the routine runner, with the wait blocker where it waits.
#include "engine/log/Debug.h"
#include "foundation/core/Enumerators.h"
#include "foundation/core/RoutineRunner.h"
#include "server/commands/ClientServices.h"
#include "server/commands/ICommandManager.h"
#include "server/commands/RequestsManager.h"

namespace Game::Api::Commands {

class ReleaseCommandsManager : public ICommandManager
{
public:
    void SignUpGuest(ValidationCallback v, Callback<Accounts::Credentials> s) override;
    void SignUpSocial(const Social::SocialNetwork* network, const std::string& socialId, const std::string& token,
                      ValidationCallback v, Callback<Accounts::Credentials> s) override;
    void LinkSocial(const Social::SocialNetwork* network, const std::string& socialId, const std::string& token,
                    ValidationCallback v, Callback<Accounts::Credentials> s) override;
    void GetPlayerState(Callback<PlayerStatePtr> s) override;
    void CreateProfile(const std::string& name, PlayerData::UserGender gender, int age, PlayerData::UserAvatar avatar,
                       ValidationCallback v, VoidCallback s) override;
    void RegisterDevice(const std::string& deviceId, const std::string& notificationToken) override;
    void GetBlueprint(const std::string& blueprintId, Callback<BlueprintPtr> s, FailCallback f) override;
    void GetBlueprints(const std::vector<std::string>& blueprintsIds, Callback<BlueprintList> s,
                       FailCallback f) override;
    void GetRandomChallenge(Callback<ChallengePtr> s) override;
    void GetCustomChallenge(const std::string& modelId, ValidationCallback v, Callback<ChallengePtr> s,
                            FailCallback f) override;
    void ExtendChallengeTime(const std::optional<TimeExtension>& extension, ValidationCallback v,
                             VoidCallback s) override;
    void CompleteChallenge(bool success, int seconds, Callback<EffectList> s, FailCallback f = nullptr) override;
    void ActivateIsland(const std::string& islandId, ValidationCallback v) override;
    void ActivateStage(const std::string& stageId, ValidationCallback v, VoidCallback s) override;
    void ActivateSpot(const std::string& spotId, ValidationCallback v, VoidCallback s) override;
    void CompleteStage(const std::string& stageId, Callback<EffectList> s, FailCallback f = nullptr) override;
    void ActivateCapsule(const std::string& capsuleId, ValidationCallback v) override;
    void AccelerateCapsule(const std::string& capsuleId, ValidationCallback v, Callback<EffectList> s) override;
    void CollectCapsule(const std::string& capsuleId, ValidationCallback v, Callback<EffectList> s) override;
    void SellModel(const std::string& modelId, VoidCallback s) override;
    void PlaceModel(const std::string& modelId, const std::string& spotId, Callback<EffectList> s) override;
    void SetPreference(const std::string& key, const std::string& value) override;
    void AddFunds(const std::string& type, int quantity) override;

    // Starts ExecuteAndWait on the routine runner and returns at once.
    template <typename T>
    static void Execute(std::shared_ptr<Command<T>> command, ValidationCallback v, Callback<T> s, FailCallback f)
    {
        Utils::RoutineRunner::Execute(ExecuteAndWait<T>(std::move(command), std::move(v), std::move(s), std::move(f)));
    }

    // Runs the command; an exception inside ends it as a failure with "exception", and the wait
    // blocker it raised always comes down.
    template <typename T>
    static Engine::Routine ExecuteAndWait(std::shared_ptr<Command<T>> command, ValidationCallback v, Callback<T> s,
                                          FailCallback f)
    {
        bool wait = command->WaitForResponse();
        if (wait)
            ClientServices::ShowWaitBlocker();
        RequestsManager* requests = RequestsManager::Instance();
        if (!requests) {
            Engine::Debug::LogError("No request queue for " + command->ToString());
            if (f)
                f("exception", "No request queue");
        } else {
            auto onException = [f, name = command->ToString()](const std::exception& e) {
                Engine::Debug::LogException(e);
                if (f)
                    f("exception", e.what());
            };
            auto handle =
                Utils::RoutineRunner::Execute(Utils::SafeEnumerator(command->Execute(*requests, v, s, f), onException));
            while (handle && !handle.IsDone())
                co_yield handle;
        }
        if (wait)
            ClientServices::HideWaitBlocker();
    }

    static Callback<Corvane::Utils::Void> WrapVoidAction(VoidCallback callback)
    {
        return [callback](const Corvane::Utils::Void&) {
            if (callback)
                callback();
        };
    }
};

} // namespace Game::Api::Commands
