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
    void Schedule(QueuedRequest request, bool enqueue) override;

private:
    // Starts the next queued request or waits one frame; one request at a time, in order.
    static Engine::Routine Run(RequestsManager* self);
    // One request's routine, then its finished step.
    static Engine::Routine RunRequest(QueuedRequest request);
    std::deque<QueuedRequest> queue;
};

} // namespace Game::Api::Commands
