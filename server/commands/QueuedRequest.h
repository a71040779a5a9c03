#pragma once
// A request waiting its turn, kept as data: its routine is made only when the request comes up.
#include <functional>

#include "engine/routines/Routine.h"

namespace Game::Api::Commands {

struct QueuedRequest
{
    // Makes the routine that runs the request with all its attempts.
    std::function<Engine::Routine()> start;
    // Called once that routine has ended (never when the queue dies first).
    std::function<void()> finished;
};

} // namespace Game::Api::Commands
