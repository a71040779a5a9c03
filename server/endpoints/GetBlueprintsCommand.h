/*
 * Declares a command that keeps a list of blueprint ids and yields a list of shared definitions
 * read from the answer.
 */
#pragma once
// Fetches several blueprint documents in one request.
#include <memory>
#include <string>
#include <vector>

#include "server/commands/Command.h"
#include "server/endpoints/CommandResultTypes.h"

namespace Game::Api::Commands {

class GetBlueprintsCommand : public Command<BlueprintList>
{
public:
    explicit GetBlueprintsCommand(std::vector<std::string> blueprintsIds) : blueprintsIds(std::move(blueprintsIds)) {}
    std::string ToString() const override { return "GetBlueprintsCommand"; }
    bool WaitForResponse() const override { return false; }
    std::shared_ptr<Utils::Http::IHttpRequest> CreateRequest() override;
    // The result follows the order of the answer's array; nothing here pairs its elements with
    // blueprintsIds by position.
    BlueprintList MapResponse(const Json& response) override;
    std::string Url() const;

private:
    std::vector<std::string> blueprintsIds;
};

} // namespace Game::Api::Commands
