#pragma once
// Builds each command and runs it, with the wait blocker up while the commands that ask for it wait.
#include <exception>
#include <stdexcept>

#include "engine/log/Debug.h"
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

    // Runs the command and returns at once. No routine waits for it: the command goes on when its
    // request has run, so a long queue costs nothing per frame but its current request. An exception
    // inside ends it as a failure with "exception", and the wait blocker it raised always comes down.
    template <typename T>
    static void Execute(std::shared_ptr<Command<T>> command, ValidationCallback v, Callback<T> s, FailCallback f)
    {
        Run<T>(std::move(command), std::move(v), std::move(s), std::move(f), nullptr);
    }

    // The same run as a routine on the routine runner that ends when the command has ended.
    template <typename T>
    static Engine::Routine ExecuteAndWait(std::shared_ptr<Command<T>> command, ValidationCallback v, Callback<T> s,
                                          FailCallback f)
    {
        auto ended = std::make_shared<bool>(false);
        Run<T>(std::move(command), std::move(v), std::move(s), std::move(f), [ended] { *ended = true; });
        while (!*ended)
            co_yield nullptr;
    }

    static Callback<Corvane::Utils::Void> WrapVoidAction(VoidCallback callback)
    {
        return [callback](const Corvane::Utils::Void&) {
            if (callback)
                callback();
        };
    }

private:
    template <typename T>
    static void Run(std::shared_ptr<Command<T>> command, ValidationCallback v, Callback<T> s, FailCallback f,
                    std::function<void()> ended)
    {
        bool wait = command->WaitForResponse();
        if (wait)
            ClientServices::ShowWaitBlocker();
        auto finish = [f, wait, ended = std::move(ended)](std::exception_ptr error) {
            if (error)
                ReportException(error, f);
            if (wait)
                ClientServices::HideWaitBlocker();
            if (ended)
                ended();
        };
        RequestsManager* requests = RequestsManager::Instance();
        if (!requests) {
            Engine::Debug::LogError("No request queue for " + command->ToString());
            finish(std::make_exception_ptr(std::runtime_error("No request queue")));
            return;
        }
        command->Start(*requests, std::move(v), std::move(s), f, std::move(finish));
    }

    // Logs what a command threw and hands it to the fail callback as "exception".
    static void ReportException(std::exception_ptr error, const FailCallback& f);
};

} // namespace Game::Api::Commands
