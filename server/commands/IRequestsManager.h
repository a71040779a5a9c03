#pragma once
// Takes requests and runs them: queued ones strictly one after another, others at once.
#include <exception>
#include <memory>

#include "engine/routines/Routine.h"
#include "foundation/core/AsyncResult.h"
#include "foundation/core/Enumerators.h"
#include "server/commands/IRequestHandler.h"
#include "server/commands/RequestRoutine.h"

namespace Game::Api::Commands {

class IRequestsManager
{
public:
    virtual ~IRequestsManager() = default;

    // A pending result at once; the request runs with all its attempts when its turn comes.
    template <typename T> Utils::AsyncResultPtr<T> SendRequest(std::shared_ptr<IRequestHandler<T>> handler)
    {
        auto result = std::make_shared<Utils::AsyncResult<T>>();
        bool enqueue = handler->Enqueue();
        auto routine =
            Utils::SafeEnumerator(SendRequestRoutine<T>(std::move(handler), result),
                                  [result](const std::exception& e) { result->SetError("exception", e.what()); });
        Schedule(std::move(routine), enqueue);
        return result;
    }

protected:
    virtual void Schedule(Engine::Routine routine, bool enqueue) = 0;
};

} // namespace Game::Api::Commands
