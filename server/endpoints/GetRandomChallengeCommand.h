/*
 * Declares a command without parameters: it adds no fields, its path has no numbered arguments,
 * and its result is a ChallengePtr built from the answer.
 */
#pragma once
// Fetches the next random challenge.
#include <memory>
#include <string>

#include "server/commands/Command.h"
#include "server/endpoints/CommandResultTypes.h"

namespace Game::Api::Commands {

class GetRandomChallengeCommand : public Command<ChallengePtr>
{
public:
    std::string ToString() const override { return "GetRandomChallengeCommand"; }
    bool WaitForResponse() const override { return false; }
    std::shared_ptr<Utils::Http::IHttpRequest> CreateRequest() override;
    ChallengePtr MapResponse(const Json& response) override;
};

} // namespace Game::Api::Commands
