/*
 * Builds the requests of the two development commands and holds the profile check both use as
 * their validation. Each command hands itself to a CheatCommandHandler, so a failed call ends in
 * an abort.
 */
#include "server/endpoints/CheatCommands.h"

#include "foundation/core/EnvironmentUtils.h"
#include "player/challenges/RandomChallengeDefinition.h"

namespace Game::Api::Cheats {

using Commands::JsonObject;
using Utils::Http::HttpRequestFactory;

ValidationPtr ValidateCheatProfile()
{
    if (Utils::EnvironmentUtils::CheckProfiles({"Prod"}))
        return Commands::Reject(Commands::RejectCause::NotAllowed);
    return Commands::Validation::Ok();
}

std::shared_ptr<Commands::IRequestHandler<Json>> AddFundsCommand::GetRequestHandler()
{
    // shared_from_this needs a command already owned by a shared_ptr; otherwise it throws
    // std::bad_weak_ptr.
    return std::make_shared<CheatCommandHandler<Corvane::Utils::Void>>(shared_from_this());
}

std::shared_ptr<Utils::Http::IHttpRequest> AddFundsCommand::CreateRequest()
{
    JsonObject fund = JsonObject::object();
    fund["type"] = type;
    fund["quantity"] = std::to_string(quantity);
    JsonObject body = JsonObject::object();
    // One fund is still sent as a list, with its quantity as text: 50 gives
    // {"funds":[{"type":...,"quantity":"50"}]}.
    body["funds"] = JsonObject::array({fund});
    return HttpRequestFactory::Post(GetUrl("users/{userId}/cheats/addFunds?access_token={accessToken}"), &body);
}

std::shared_ptr<Commands::IRequestHandler<Json>> GetCustomChallengeCommand::GetRequestHandler()
{
    return std::make_shared<CheatCommandHandler<ChallengePtr>>(shared_from_this());
}

std::shared_ptr<Utils::Http::IHttpRequest> GetCustomChallengeCommand::CreateRequest()
{
    return HttpRequestFactory::Get(GetUrl("users/{userId}/cheats/challenge/{0}?access_token={accessToken}", {modelId}));
}

ChallengePtr GetCustomChallengeCommand::MapResponse(const Json& response)
{
    // The concrete type is a random challenge, though callers receive it as the base ChallengePtr.
    return std::make_shared<GameData::RandomChallengeDefinition>(&response);
}

} // namespace Game::Api::Cheats
