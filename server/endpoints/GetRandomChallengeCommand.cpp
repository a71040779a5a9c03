/*
 * Requests a challenge for the player without naming a model and builds the definition from the
 * JSON answer.
 */
#include "server/endpoints/GetRandomChallengeCommand.h"

#include "player/challenges/RandomChallengeDefinition.h"

namespace Game::Api::Commands {

using Utils::Http::HttpRequestFactory;

std::shared_ptr<Utils::Http::IHttpRequest> GetRandomChallengeCommand::CreateRequest()
{
    return HttpRequestFactory::Get(GetUrl("users/{userId}/challenge?access_token={accessToken}"));
}

ChallengePtr GetRandomChallengeCommand::MapResponse(const Json& response)
{
    // The constructor takes a pointer; as the address of a reference, it is not null here.
    return std::make_shared<GameData::RandomChallengeDefinition>(&response);
}

} // namespace Game::Api::Commands
