#pragma once
// Describes one request: builds it, reads a good answer, decides after a failure.
#include <memory>
#include <string>

#include "foundation/core/AsyncResult.h"
#include "server/http/IHttpRequest.h"

namespace Game::Api::Commands {

template <typename T> class IRequestHandler
{
public:
    virtual ~IRequestHandler() = default;
    virtual std::string Description() const = 0;
    // True: waits its turn in the serial queue; false: starts at once beside it.
    virtual bool Enqueue() const = 0;
    // A fresh request for every attempt.
    virtual std::shared_ptr<Utils::Http::IHttpRequest> CreateRequest() = 0;
    virtual T HandleResponse(Utils::Http::IHttpResponse& response) = 0;
    virtual Utils::AsyncResultPtr<Utils::FlowDirective> HandleConnectionError(const std::string& error) = 0;
    virtual Utils::AsyncResultPtr<Utils::FlowDirective> HandleServerError(Utils::Http::IHttpResponse& response) = 0;
};

} // namespace Game::Api::Commands
