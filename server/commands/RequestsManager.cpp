#include "server/commands/RequestsManager.h"

namespace Game::Api::Commands {

void RequestsManager::Initialize()
{
    StartRoutine(Run(this));
}

void RequestsManager::Schedule(Engine::Routine routine, bool enqueue)
{
    if (enqueue)
        queue.push_back(std::move(routine));
    else
        StartRoutine(std::move(routine));
}

Engine::Routine RequestsManager::Run(RequestsManager* self)
{
    // The routine dies with the manager, so self stays valid while it runs.
    while (true) {
        if (!self->queue.empty()) {
            Engine::Routine next = std::move(self->queue.front());
            self->queue.pop_front();
            Engine::RoutineHandle handle = self->StartRoutine(std::move(next));
            while (handle && !handle.IsDone())
                co_yield handle;
            continue;
        }
        co_yield nullptr;
    }
}

} // namespace Game::Api::Commands
