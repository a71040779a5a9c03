#pragma once
// Takes requests and runs them: queued ones strictly one after another, others at once.
#include <exception>
#include <functional>
#include <memory>

#include "foundation/core/AsyncResult.h"
#include "foundation/core/Enumerators.h"
#include "server/commands/IRequestHandler.h"
#include "server/commands/QueuedRequest.h"
#include "server/commands/RequestRoutine.h"

namespace Game::Api::Commands {

class IRequestsManager
{
public:
    template <typename T> using Finished = std::function<void(const Utils::AsyncResultPtr<T>&)>;

    virtual ~IRequestsManager() = default;

    // A pending result at once; the request runs with all its attempts when its turn comes.
    // `finished`, when given, hears the done result as soon as the request has run, so that
    // nobody has to poll the result frame after frame.
    template <typename T>
    Utils::AsyncResultPtr<T> SendRequest(std::shared_ptr<IRequestHandler<T>> handler, Finished<T> finished = nullptr)
    {
        auto result = std::make_shared<Utils::AsyncResult<T>>();
        bool enqueue = handler->Enqueue();
        QueuedRequest request;
        request.start = [handler = std::move(handler), result]() {
            return Utils::SafeEnumerator(SendRequestRoutine<T>(handler, result), [result](const std::exception& e) {
                result->SetError("exception", e.what());
            });
        };
        if (finished)
            request.finished = [finished = std::move(finished), result] { finished(result); };
        Schedule(std::move(request), enqueue);
        return result;
    }

protected:
    virtual void Schedule(QueuedRequest request, bool enqueue) = 0;
};

} // namespace Game::Api::Commands
