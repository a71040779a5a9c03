/*
 * Builds the request that adds one kind of fund and supplies the handler for its answer.
 */
#include "server/endpoints/AddFundsCommand.h"

namespace Game::Api::Cheats {

using Commands::JsonObject;
using Utils::Http::HttpRequestFactory;

std::shared_ptr<Commands::IRequestHandler<Json>> AddFundsCommand::GetRequestHandler()
{
    // shared_from_this() needs the command to be owned by a shared_ptr already.
    return std::make_shared<CheatCommandHandler<Corvane::Utils::Void>>(shared_from_this());
}

std::shared_ptr<Utils::Http::IHttpRequest> AddFundsCommand::CreateRequest()
{
    JsonObject fund = JsonObject::object();
    fund["type"] = type;
    fund["quantity"] = std::to_string(quantity);
    JsonObject body = JsonObject::object();
    // The server gets a list even for one fund: a quantity of 50 gives one entry with "quantity"
    // set to "50".
    body["funds"] = JsonObject::array({fund});
    return HttpRequestFactory::Post(GetUrl("users/{userId}/cheats/addFunds?access_token={accessToken}"), &body);
}

} // namespace Game::Api::Cheats
