#pragma once
// Fetches the whole player state and fills the player model with it.
#include <memory>
#include <string>

#include "server/commands/Command.h"
#include "server/endpoints/CommandResultTypes.h"

namespace Game::Api::Commands {

class GetPlayerStateCommand : public Command<PlayerStatePtr>
{
public:
    std::string ToString() const override { return "GetPlayerStateCommand"; }
    bool WaitForResponse() const override { return false; }
    std::shared_ptr<Utils::Http::IHttpRequest> CreateRequest() override;
    // A document that cannot be read is handled like a server error: the reload popup, then a restart.
    PlayerStatePtr MapResponse(const Json& response) override;
    // An answer without the wallet or the map would empty the model.
    std::string UnreadableAnswer(const Json& response) const override;
    void PostProcess(PlayerStatePtr& data) override;
};

} // namespace Game::Api::Commands
