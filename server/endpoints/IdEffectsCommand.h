#pragma once
// Base of the effect-returning commands that PUT to a path naming one or two ids.
#include <memory>
#include <string>
#include <vector>

#include "server/commands/Command.h"

namespace Game::Api::Commands {

class IdEffectsCommand : public EffectsCommand<>
{
public:
    std::shared_ptr<Utils::Http::IHttpRequest> CreateRequest() override;

protected:
    virtual std::string Path() const = 0;
    virtual std::vector<std::string> Args() const = 0;
};

} // namespace Game::Api::Commands
