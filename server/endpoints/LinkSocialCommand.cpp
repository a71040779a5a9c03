/*
 * Links a social account to an existing player, so its check is the reverse of the sign-up it
 * derives from. The inherited body goes out by PUT to the player's own path, and the inherited
 * PostProcess passes the returned credentials to SignUp.
 */
#include "server/endpoints/LinkSocialCommand.h"

namespace Game::Api::Accounts {

using Commands::JsonObject;
using Commands::Reject;
using Commands::RejectCause;
using Commands::Validation;
using Utils::Http::HttpRequestFactory;

ValidationPtr LinkSocialCommand::Validate()
{
    return playerFacade.IsSignedUp() ? Validation::Ok() : Reject(RejectCause::NotAllowed);
}

std::shared_ptr<Utils::Http::IHttpRequest> LinkSocialCommand::CreateRequest()
{
    JsonObject body = Body();
    return HttpRequestFactory::Put(GetUrl("users/{userId}/social/link?access_token={accessToken}"), &body);
}

} // namespace Game::Api::Accounts
