#pragma once
// The popup-and-retry decisions shared by the request handlers.
#include "foundation/core/AsyncResult.h"

namespace Game::Api::Commands {

class RequestHandlerHelper
{
public:
    using Decision = Utils::AsyncResultPtr<Utils::FlowDirective>;
    // The connection popup; closing it in any way retries.
    static Decision ForceConnectionRetry();
    // The connection question; Ok retries, anything else gives up.
    static Decision AskConnectionRetry();
    // Gives up at once.
    static Decision Abort();
};

} // namespace Game::Api::Commands
