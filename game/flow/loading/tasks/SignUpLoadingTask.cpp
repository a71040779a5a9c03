/*
 * Gets the player's credentials from the server during start-up. Update first tries the social
 * login within a time limit, then sends one account command and waits for its result: a link when
 * the player is already signed up, a social sign-up when not, a guest sign-up when the login
 * fails. The three commands share Send, which gives them the same pair of callbacks, so a
 * command's outcome reaches the caller through one AsyncResult.
 */
#include "game/flow/loading/tasks/SignUpLoadingTask.h"

#include "engine/log/Debug.h"
#include "game/contracts/FlowServices.h"
#include "player/facades/PlayerFacade.h"
#include "player/model/RejectCauseNames.h"
#include "player/settings/GameSettings.h"
#include "server/commands/CommandsManager.h"
#include "server/commands/Validation.h"

namespace Game::Loading::Tasks {

namespace {

using Api::Accounts::Credentials;
using Result = Utils::AsyncResult<Credentials>;

// The lambda owns a share of the result, so it stays valid however late the answer comes. A null
// or successful validation changes nothing here; the data comes through OnSuccess.
Api::Commands::ValidationCallback OnValidation(std::shared_ptr<Result> result)
{
    return [result](const Api::Commands::ValidationPtr& validation) {
        if (validation && !validation->Success())
            result->SetError("validation", std::string("Validation failed with cause: ") +
                                               Api::Commands::CauseName(validation->Cause()));
    };
}

Api::Commands::Callback<Credentials> OnSuccess(std::shared_ptr<Result> result)
{
    return [result](const Credentials& credentials) { result->FillData(credentials); };
}

// Sends one account command with callbacks that fill a fresh result; fails at once without a commands manager.
template <typename SendCommand> std::shared_ptr<Result> Send(SendCommand send)
{
    auto* commands = Api::Commands::CommandsManager::Instance();
    // Callers get a result that holds an error instead of a null pointer, so Update can ask IsDone
    // without a check.
    if (!commands)
        return Result::WithError("exception", "No commands manager");
    auto result = std::make_shared<Result>();
    send(*commands, OnValidation(result), OnSuccess(result));
    return result;
}

} // namespace

SignUpLoadingTask::CredentialsResult SignUpLoadingTask::SignUpGuest()
{
    return Send([](Api::Commands::CommandsManager& commands, auto validation, auto success) {
        commands.SignUpGuest(validation, success);
    });
}

SignUpLoadingTask::CredentialsResult SignUpLoadingTask::SignUpSocial(const Social::SocialNetwork* network,
                                                                     const std::string& socialId,
                                                                     const std::string& token)
{
    // Capturing by reference works because Send calls this lambda before it returns, while the
    // arguments still exist.
    return Send([&](Api::Commands::CommandsManager& commands, auto validation, auto success) {
        commands.SignUpSocial(network, socialId, token, validation, success);
    });
}

SignUpLoadingTask::CredentialsResult SignUpLoadingTask::LinkSocial(const Social::SocialNetwork* network,
                                                                   const std::string& socialId,
                                                                   const std::string& token)
{
    return Send([&](Api::Commands::CommandsManager& commands, auto validation, auto success) {
        commands.LinkSocial(network, socialId, token, validation, success);
    });
}

Engine::Routine SignUpLoadingTask::Update()
{
    const double timeout = Settings::GameSettings::SocialLoginTimeOut();
    auto login = std::make_shared<Utils::TimeAsyncResultWrapper<Logic::SocialCredentials>>(
        Logic::FlowServices::Get().SocialLogin(), timeout);
    // A login that is already done is not yielded, so the routine goes straight on to the command.
    if (!login->IsDone())
        co_yield login;
    CredentialsResult command;
    if (login->Success()) {
        const Logic::SocialCredentials& credentials = login->Data();
        if (Facades::PlayerFacade::Instance().IsSignedUp())
            command = LinkSocial(credentials.Network, credentials.SocialId, credentials.Token);
        else
            command = SignUpSocial(credentials.Network, credentials.SocialId, credentials.Token);
    } else {
        Engine::Debug::LogWarning("Social login failed with error: " + login->ErrorCode() + " - " +
                                  login->ErrorMessage());
        // Whatever is not a success lands here, so start-up does not depend on the social login.
        command = SignUpGuest();
    }
    if (!command->IsDone())
        co_yield command;
}

} // namespace Game::Loading::Tasks
