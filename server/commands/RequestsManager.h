#pragma once
// The single serial request queue.
#include <deque>

#include "foundation/core/SceneBehaviourSingleton.h"
#include "server/commands/IRequestsManager.h"

namespace Game::Api::Commands {

class RequestsManager : public Corvane::Utils::SceneBehaviourSingleton<RequestsManager>, public IRequestsManager
{
public:
    void Initialize() override;
    // Queued requests not yet started.
    std::size_t QueuedCount() const { return queue.size(); }

protected:
    void Schedule(Engine::Routine routine, bool enqueue) override;

private:
    static Engine::Routine Run(RequestsManager* self);
    std::deque<Engine::Routine> queue;
};

} // namespace Game::Api::Commands
