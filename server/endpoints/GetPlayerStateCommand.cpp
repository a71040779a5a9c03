/*
 * Fetches the player state, checks its shape, parses it and hands it to the player facade.
 * UnreadableAnswer describes a bad shape as text, MapResponse deals with a parse that throws, and
 * PostProcess fills the model from the parsed state.
 */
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
        // Rethrown so that the caller gets no state to go on with. The popup callback ignores its
        // PopupResult, so whichever result it is called with leads to the restart.
        throw;
    }
}

std::string GetPlayerStateCommand::UnreadableAnswer(const Json& response) const
{
    if (!response.is_object())
        return "the player state is not a JSON object";
    // Both sections must be objects, and the first that fails is named: {"vault": {}, "world": []}
    // passes on "vault" and gives the text about "world".
    for (const char* section : {"vault", "world"}) {
        auto it = response.find(section);
        if (it == response.end() || !it->is_object())
            return std::string("the player state has no \"") + section + "\"";
    }
    return std::string();
}

void GetPlayerStateCommand::PostProcess(PlayerStatePtr& data)
{
    playerFacade.InitializePlayerState(*data);
}

} // namespace Game::Api::Commands
