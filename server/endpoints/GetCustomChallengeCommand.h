/*
 * Declares a command that replaces two steps of its base: validation goes through
 * ValidateCheatProfile, and the answer goes through a handler of its own. The model id given at
 * construction fills the path, and the result is a ChallengePtr.
 */
#pragma once
// Development command: a random challenge on a chosen model.
#include <memory>
#include <string>

#include "server/commands/Command.h"
#include "server/endpoints/CheatCommandHandler.h"
#include "server/endpoints/CommandResultTypes.h"

namespace Game::Api::Cheats {

using Commands::ChallengePtr;
using Commands::Json;
using Commands::ValidationPtr;

class GetCustomChallengeCommand : public Commands::Command<ChallengePtr>
{
public:
    explicit GetCustomChallengeCommand(std::string modelId) : modelId(std::move(modelId)) {}
    std::string ToString() const override { return "GetCustomChallengeCommand"; }
    bool WaitForResponse() const override { return false; }
    std::shared_ptr<Commands::IRequestHandler<Json>> GetRequestHandler() override;
    // No argument goes to this check, so passing it says nothing about whether modelId exists.
    ValidationPtr Validate() override { return ValidateCheatProfile(); }
    std::shared_ptr<Utils::Http::IHttpRequest> CreateRequest() override;
    ChallengePtr MapResponse(const Json& response) override;

private:
    std::string modelId;
};

} // namespace Game::Api::Cheats
