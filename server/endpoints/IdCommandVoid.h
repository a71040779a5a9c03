#pragma once
// Base of the commands without result that PUT to a path naming one or two ids.
#include <memory>
#include <string>
#include <vector>

#include "server/commands/Command.h"

namespace Game::Api::Commands {

// A PUT with the empty JSON object to a path with one or two ids.
class IdCommandVoid : public CommandVoid
{
public:
    std::shared_ptr<Utils::Http::IHttpRequest> CreateRequest() override;

protected:
    virtual std::string Path() const = 0;
    virtual std::vector<std::string> Args() const = 0;
};

} // namespace Game::Api::Commands
