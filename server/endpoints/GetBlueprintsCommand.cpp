/*
 * Asks for several blueprints with a single GET and maps the answer, a JSON array, to a list with
 * one definition per element.
 */
#include "server/endpoints/GetBlueprintsCommand.h"

#include "engine/net/WebRequest.h"

namespace Game::Api::Commands {

using Utils::Http::HttpRequestFactory;

std::string GetBlueprintsCommand::Url() const
{
    std::string url = GetUrl("blueprints");
    // Escaping keeps an id that contains & or = from being read as a further parameter.
    for (const std::string& id : blueprintsIds)
        url += "&id=" + Engine::WebRequest::EscapeURL(id);
    return url;
}

std::shared_ptr<Utils::Http::IHttpRequest> GetBlueprintsCommand::CreateRequest()
{
    return HttpRequestFactory::Get(Url());
}

BlueprintList GetBlueprintsCommand::MapResponse(const Json& response)
{
    BlueprintList list;
    // An answer that is not an array gives an empty list and no error, so the caller sees the same
    // result as for an empty array.
    if (!response.is_array())
        return list;
    for (const Json& element : response)
        list.push_back(std::make_shared<GameData::BlueprintDefinition>(element));
    return list;
}

} // namespace Game::Api::Commands
