#include "server/endpoints/GetPlayerStateCommand.h"

#include "engine/log/Debug.h"
#include "server/commands/ClientServices.h"

namespace Game::Api::Commands {

using Utils::Http::HttpRequestFactory;

std::shared_ptr<Utils::Http::IHttpRequest> GetPlayerStateCommand::CreateRequest()
{
    return HttpRequestFactory::Get(GetUrl("users/{userId}/state?access_token={accessToken}"));
}

PlayerStatePtr GetPlayerStateCommand::MapResponse(const Json& response)
{
    try {
        return std::make_shared<States::PlayerState>(States::PlayerState::FromDocument(response));
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("Unreadable player state: ") + e.what());
        ClientServices::ShowMessage("ERROR", "ERROR_RELOAD", [](PopupResult) { ClientServices::RestartApp(); });
        throw;
    }
}

void GetPlayerStateCommand::PostProcess(PlayerStatePtr& data)
{
    playerFacade.InitializePlayerState(*data);
}

} // namespace Game::Api::Commands
