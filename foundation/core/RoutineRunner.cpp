/*
 * Forwards a routine to the runner singleton; without a runner the routine is dropped unstarted.
 */
#include "foundation/core/RoutineRunner.h"

namespace Game::Utils {

Engine::RoutineHandle RoutineRunner::Execute(Engine::Routine routine)
{
    RoutineRunner* runner = Instance();
    if (!runner)
        return {};
    return runner->StartRoutine(std::move(routine));
}

} // namespace Game::Utils
