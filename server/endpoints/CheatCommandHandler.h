#pragma once
// The handler of the development commands: refused on the production profile, failing quietly.
#include <memory>
#include <string>

#include "server/commands/Command.h"
#include "server/commands/CommandHandler.h"
#include "server/commands/RequestHandlerHelper.h"

namespace Game::Api::Cheats {

using Commands::ValidationPtr;

// Gives up at once on any failure: no popup, no retry, no forced-update check.
template <typename T> class CheatCommandHandler : public Commands::CommandHandler<T>
{
public:
    explicit CheatCommandHandler(std::shared_ptr<Commands::Command<T>> command)
        : Commands::CommandHandler<T>(std::move(command), true)
    {}
    Utils::AsyncResultPtr<Utils::FlowDirective> HandleServerError(Utils::Http::IHttpResponse&) override
    {
        return Commands::RequestHandlerHelper::Abort();
    }
    Utils::AsyncResultPtr<Utils::FlowDirective> HandleConnectionError(const std::string&) override
    {
        return Commands::RequestHandlerHelper::Abort();
    }
};

// NotAllowed on the "Prod" profile.
ValidationPtr ValidateCheatProfile();

} // namespace Game::Api::Cheats
