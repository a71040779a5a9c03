#pragma once
// Base of the commands that PUT the empty JSON object to a path naming one or two ids.
#include <memory>
#include <string>
#include <vector>

#include "server/commands/Command.h"

namespace Game::Api::Commands {

template <typename TBase> class IdPutCommand : public TBase
{
public:
    std::shared_ptr<Utils::Http::IHttpRequest> CreateRequest() override
    {
        JsonObject body = JsonObject::object();
        return Utils::Http::HttpRequestFactory::Put(this->GetUrl(Path(), Args()), &body);
    }

protected:
    virtual std::string Path() const = 0;
    virtual std::vector<std::string> Args() const = 0;
};

// Without result data.
using IdCommandVoid = IdPutCommand<CommandVoid>;
// With the server's effects as result.
using IdEffectsCommand = IdPutCommand<EffectsCommand<>>;

} // namespace Game::Api::Commands
