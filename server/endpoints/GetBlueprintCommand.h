/*
 * Declares a command that holds one blueprint id from construction on, builds its request from it
 * and yields a BlueprintPtr made from the answer.
 */
#pragma once
// Fetches one blueprint document.
#include <memory>
#include <string>

#include "server/commands/Command.h"
#include "server/endpoints/CommandResultTypes.h"

namespace Game::Api::Commands {

class GetBlueprintCommand : public Command<BlueprintPtr>
{
public:
    explicit GetBlueprintCommand(std::string blueprintId) : blueprintId(std::move(blueprintId)) {}
    std::string ToString() const override { return "GetBlueprintCommand"; }
    bool WaitForResponse() const override { return false; }
    std::shared_ptr<Utils::Http::IHttpRequest> CreateRequest() override;
    BlueprintPtr MapResponse(const Json& response) override;

private:
    // Set by the constructor and read by CreateRequest as argument {0} of the path.
    std::string blueprintId;
};

} // namespace Game::Api::Commands
