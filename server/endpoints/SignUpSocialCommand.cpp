/*
 * Signs up a player through a social network: it refuses one who is already signed up, posts the
 * account data, and gives the returned credentials together with the network to the facade.
 */
#include "server/endpoints/SignUpSocialCommand.h"

namespace Game::Api::Accounts {

using Commands::JsonObject;
using Commands::Reject;
using Commands::RejectCause;
using Commands::Validation;
using Utils::Http::HttpRequestFactory;

ValidationPtr SignUpSocialCommand::Validate()
{
    return playerFacade.IsSignedUp() ? Reject(RejectCause::NotAllowed) : Validation::Ok();
}

// Kept apart from CreateRequest because LinkSocialCommand sends the same body to another path.
JsonObject SignUpSocialCommand::Body() const
{
    JsonObject body = JsonObject::object();
    // A null network is sent as an empty string, so the key is present in either case.
    body["network"] = network ? network->Id() : std::string();
    body["socialId"] = socialId;
    body["payload"] = token;
    return body;
}

std::shared_ptr<Utils::Http::IHttpRequest> SignUpSocialCommand::CreateRequest()
{
    JsonObject body = Body();
    return HttpRequestFactory::Post(GetUrl("signup/social"), &body);
}

void SignUpSocialCommand::PostProcess(Credentials& data)
{
    playerFacade.SignUp(data.UserId, data.AccessToken, network);
}

} // namespace Game::Api::Accounts
