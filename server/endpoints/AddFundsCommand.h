/*
 * Declares a cheat that takes its own request handler and whose local check is
 * ValidateCheatProfile() alone.
 */
#pragma once
// Development command: adds coins or gems.
#include <memory>
#include <string>

#include "server/commands/Command.h"
#include "server/endpoints/CheatCommandHandler.h"

namespace Game::Api::Cheats {

using Commands::Json;
using Commands::ValidationPtr;

class AddFundsCommand : public Commands::CommandVoid
{
public:
    AddFundsCommand(std::string type, int quantity) : type(std::move(type)), quantity(quantity) {}
    std::string ToString() const override { return "AddFundsCommand"; }
    std::shared_ptr<Commands::IRequestHandler<Json>> GetRequestHandler() override;
    // Looks at neither type nor quantity; both are sent as they were given.
    ValidationPtr Validate() override { return ValidateCheatProfile(); }
    std::shared_ptr<Utils::Http::IHttpRequest> CreateRequest() override;

private:
    std::string type;
    int quantity;
};

} // namespace Game::Api::Cheats
