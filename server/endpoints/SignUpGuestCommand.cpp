/*
 * Creates a guest account for a player who is not signed up yet, then hands the returned
 * credentials to the facade. The path carries no user id or token, since the answer supplies them.
 */
#include "server/endpoints/SignUpGuestCommand.h"

namespace Game::Api::Accounts {

using Commands::JsonObject;
using Commands::Reject;
using Commands::RejectCause;
using Commands::Validation;
using Utils::Http::HttpRequestFactory;

ValidationPtr SignUpGuestCommand::Validate()
{
    return playerFacade.IsSignedUp() ? Reject(RejectCause::NotAllowed) : Validation::Ok();
}

std::shared_ptr<Utils::Http::IHttpRequest> SignUpGuestCommand::CreateRequest()
{
    JsonObject body = JsonObject::object();
    return HttpRequestFactory::Post(GetUrl("signup/guest"), &body);
}

void SignUpGuestCommand::PostProcess(Credentials& data)
{
    // The null stands where SignUpSocialCommand passes its network; a guest has none.
    playerFacade.SignUp(data.UserId, data.AccessToken, nullptr);
}

} // namespace Game::Api::Accounts
