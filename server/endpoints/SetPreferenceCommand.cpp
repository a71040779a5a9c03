/*
 * Writes a preference to the player facade and builds the PUT that sends the same value, with the
 * key in the path.
 */
#include "server/endpoints/SetPreferenceCommand.h"

namespace Game::Api::Accounts {

using Utils::Http::HttpRequestFactory;

void SetPreferenceCommand::PreProcess()
{
    playerFacade.SetPreference(key, value);
}

std::shared_ptr<Utils::Http::IHttpRequest> SetPreferenceCommand::CreateRequest()
{
    // The value is passed as a plain string, not wrapped in a JsonObject as in the other PUT
    // commands.
    return HttpRequestFactory::Put(GetUrl("users/{userId}/preferences/{0}?access_token={accessToken}", {key}), value);
}

} // namespace Game::Api::Accounts
