/*
 * Sends the outcome of a challenge, then has the facade check the player state.
 */
#include "server/endpoints/CompleteChallengeCommand.h"

namespace Game::Api::Commands {

using Utils::Http::HttpRequestFactory;

std::shared_ptr<Utils::Http::IHttpRequest> CompleteChallengeCommand::CreateRequest()
{
    JsonObject body = JsonObject::object();
    // Both values travel as text: a win after 42 seconds gives "true" and "42".
    body["success"] = success ? "true" : "false";
    body["seconds"] = std::to_string(seconds);
    return HttpRequestFactory::Put(GetUrl("users/{userId}/challenge?access_token={accessToken}"), &body);
}

void CompleteChallengeCommand::PostProcess(EffectList&)
{
    playerFacade.CheckPlayerState();
}

} // namespace Game::Api::Commands
