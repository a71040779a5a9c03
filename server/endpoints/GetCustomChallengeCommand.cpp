/*
 * Requests a challenge for a given model through the cheats path and builds the definition from
 * the JSON answer.
 */
#include "server/endpoints/GetCustomChallengeCommand.h"

#include "player/challenges/RandomChallengeDefinition.h"

namespace Game::Api::Cheats {

using Utils::Http::HttpRequestFactory;

std::shared_ptr<Commands::IRequestHandler<Json>> GetCustomChallengeCommand::GetRequestHandler()
{
    // shared_from_this needs a command that a shared_ptr already owns; without such an owner it
    // throws std::bad_weak_ptr instead of giving a handler.
    return std::make_shared<CheatCommandHandler<ChallengePtr>>(shared_from_this());
}

std::shared_ptr<Utils::Http::IHttpRequest> GetCustomChallengeCommand::CreateRequest()
{
    return HttpRequestFactory::Get(GetUrl("users/{userId}/cheats/challenge/{0}?access_token={accessToken}", {modelId}));
}

ChallengePtr GetCustomChallengeCommand::MapResponse(const Json& response)
{
    return std::make_shared<GameData::RandomChallengeDefinition>(&response);
}

} // namespace Game::Api::Cheats
