#include "server/commands/RequestsManager.h"

#include "engine/log/Debug.h"

namespace Game::Api::Commands {

void RequestsManager::Initialize()
{
    StartRoutine(Run(this));
}

void RequestsManager::Schedule(QueuedRequest request, bool enqueue)
{
    if (enqueue)
        queue.push_back(std::move(request));
    else
        StartRoutine(RunRequest(std::move(request)));
}

Engine::Routine RequestsManager::Run(RequestsManager* self)
{
    // The routine dies with the manager, so self stays valid while it runs.
    while (true) {
        if (!self->queue.empty()) {
            QueuedRequest next = std::move(self->queue.front());
            self->queue.pop_front();
            co_yield RunRequest(std::move(next));
            continue;
        }
        co_yield nullptr;
    }
}

Engine::Routine RequestsManager::RunRequest(QueuedRequest request)
{
    if (request.start)
        co_yield request.start();
    if (!request.finished)
        co_return;
    // What runs after a request belongs to its sender; a throw there must not end the queue.
    try {
        request.finished();
    } catch (const std::exception& e) {
        Engine::Debug::LogException(e);
    } catch (...) {
        Engine::Debug::LogException(std::string("unknown exception after a request"));
    }
}

} // namespace Game::Api::Commands
