/*
 * Pairs two development commands with a handler that aborts on server and connection errors alike.
 * Both commands answer Validate with ValidateCheatProfile and return a CheatCommandHandler from
 * GetRequestHandler. A new development command needs both overrides, since neither the refusal on
 * "Prod" nor the quiet failure comes from its base class.
 */
#pragma once
// Development commands: refused on the production profile, failing quietly without popups.
#include <string>

#include "server/commands/CommandHandler.h"
#include "server/endpoints/GameCommands.h"

namespace Game::Api::Cheats {

using Commands::ChallengePtr;
using Commands::Json;
using Commands::ValidationPtr;

// Gives up at once on any failure: no popup, no retry, no forced-update check.
template <typename T> class CheatCommandHandler : public Commands::CommandHandler<T>
{
public:
    explicit CheatCommandHandler(std::shared_ptr<Commands::Command<T>> command)
        : Commands::CommandHandler<T>(std::move(command), true)
    {}
    Utils::AsyncResultPtr<Utils::FlowDirective> HandleServerError(Utils::Http::IHttpResponse&) override
    {
        return Commands::RequestHandlerHelper::Abort();
    }
    Utils::AsyncResultPtr<Utils::FlowDirective> HandleConnectionError(const std::string&) override
    {
        return Commands::RequestHandlerHelper::Abort();
    }
};

// NotAllowed on the "Prod" profile.
ValidationPtr ValidateCheatProfile();

// Sends one fund type with its quantity. Validate looks at the profile alone, so both values go
// out as they were given.
class AddFundsCommand : public Commands::CommandVoid
{
public:
    AddFundsCommand(std::string type, int quantity) : type(std::move(type)), quantity(quantity) {}
    std::string ToString() const override { return "AddFundsCommand"; }
    std::shared_ptr<Commands::IRequestHandler<Json>> GetRequestHandler() override;
    ValidationPtr Validate() override { return ValidateCheatProfile(); }
    std::shared_ptr<Utils::Http::IHttpRequest> CreateRequest() override;

private:
    std::string type;
    int quantity;
};

// Fetches the challenge of a given model. The model id fills {0} in the path, and MapResponse
// turns the answer into the challenge handed to the caller.
class GetCustomChallengeCommand : public Commands::Command<ChallengePtr>
{
public:
    explicit GetCustomChallengeCommand(std::string modelId) : modelId(std::move(modelId)) {}
    std::string ToString() const override { return "GetCustomChallengeCommand"; }
    bool WaitForResponse() const override { return false; }
    std::shared_ptr<Commands::IRequestHandler<Json>> GetRequestHandler() override;
    ValidationPtr Validate() override { return ValidateCheatProfile(); }
    std::shared_ptr<Utils::Http::IHttpRequest> CreateRequest() override;
    ChallengePtr MapResponse(const Json& response) override;

private:
    std::string modelId;
};

} // namespace Game::Api::Cheats
