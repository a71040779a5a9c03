/*
 * Sends an empty JSON object by PUT to the URL made from the subclass's Path and Args.
 */
#include "server/endpoints/IdCommandVoid.h"

namespace Game::Api::Commands {

using Utils::Http::HttpRequestFactory;

std::shared_ptr<Utils::Http::IHttpRequest> IdCommandVoid::CreateRequest()
{
    JsonObject body = JsonObject::object();
    return HttpRequestFactory::Put(GetUrl(Path(), Args()), &body);
}

} // namespace Game::Api::Commands
