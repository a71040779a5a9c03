#pragma once
// Runs routines for code that is not itself a scene component.
#include "engine/routines/Routine.h"
#include "foundation/core/SceneBehaviourSingleton.h"

namespace Game::Utils {

class RoutineRunner : public Corvane::Utils::SceneBehaviourSingleton<RoutineRunner>
{
public:
    // Starts the routine on the runner (its first step runs at once); empty handle without a runner.
    static Engine::RoutineHandle Execute(Engine::Routine routine);
};

} // namespace Game::Utils
