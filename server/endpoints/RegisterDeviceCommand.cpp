/*
 * Posts the device id and the notification token as one JSON object to the player's devices path;
 * both are sent as given, even when empty.
 */
#include "server/endpoints/RegisterDeviceCommand.h"

namespace Game::Api::Accounts {

using Commands::JsonObject;
using Utils::Http::HttpRequestFactory;

std::shared_ptr<Utils::Http::IHttpRequest> RegisterDeviceCommand::CreateRequest()
{
    JsonObject body = JsonObject::object();
    body["id"] = deviceId;
    body["notificationToken"] = notificationToken;
    return HttpRequestFactory::Post(GetUrl("users/{userId}/devices?access_token={accessToken}"), &body);
}

} // namespace Game::Api::Accounts
