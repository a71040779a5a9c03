/*
 * Builds the GET for one blueprint, with the stored id in place of {0}, and turns the JSON answer
 * into a shared blueprint definition.
 */
#include "server/endpoints/GetBlueprintCommand.h"

namespace Game::Api::Commands {

using Utils::Http::HttpRequestFactory;

std::shared_ptr<Utils::Http::IHttpRequest> GetBlueprintCommand::CreateRequest()
{
    return HttpRequestFactory::Get(GetUrl("blueprints/{0}", {blueprintId}));
}

BlueprintPtr GetBlueprintCommand::MapResponse(const Json& response)
{
    return std::make_shared<GameData::BlueprintDefinition>(response);
}

} // namespace Game::Api::Commands
