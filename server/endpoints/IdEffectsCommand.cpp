/*
 * Builds the PUT for effect-returning commands: Path gives the template, Args its numbered values,
 * and the body is {}.
 */
#include "server/endpoints/IdEffectsCommand.h"

namespace Game::Api::Commands {

using Utils::Http::HttpRequestFactory;

std::shared_ptr<Utils::Http::IHttpRequest> IdEffectsCommand::CreateRequest()
{
    JsonObject body = JsonObject::object();
    return HttpRequestFactory::Put(GetUrl(Path(), Args()), &body);
}

} // namespace Game::Api::Commands
