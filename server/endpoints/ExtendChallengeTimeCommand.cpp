/*
 * Checks and charges the gem cost of extra challenge time, then posts an empty JSON object.
 */
#include "server/endpoints/ExtendChallengeTimeCommand.h"

namespace Game::Api::Commands {

using Utils::Http::HttpRequestFactory;

ValidationPtr ExtendChallengeTimeCommand::Validate()
{
    // Tested first because the next check reads the cost through the optional.
    if (!extension)
        return Reject(RejectCause::NotAllowed);
    if (playerFacade.GetSpendableGems() < extension->Cost())
        return Reject(RejectCause::NotEnoughGems);
    return Validation::Ok();
}

void ExtendChallengeTimeCommand::PreProcess()
{
    // Needs an extension that Validate has accepted; a cost of 5 changes the gems by -5.
    playerFacade.UpdateGems(-extension->Cost());
}

std::shared_ptr<Utils::Http::IHttpRequest> ExtendChallengeTimeCommand::CreateRequest()
{
    JsonObject body = JsonObject::object();
    return HttpRequestFactory::Post(GetUrl("users/{userId}/challenge/extendTime?access_token={accessToken}"), &body);
}

} // namespace Game::Api::Commands
