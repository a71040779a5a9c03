#pragma once
// Running the shop's routines: an exception thrown by a step fails the result with "exception".
#include <memory>

#include "engine/routines/Routine.h"
#include "foundation/core/AsyncResult.h"
#include "foundation/core/Enumerators.h"
#include "foundation/core/RoutineRunner.h"

namespace Game::Shop {

template <typename T> std::shared_ptr<Engine::CustomYieldInstruction> Wait(const Utils::AsyncResultPtr<T>& result)
{
    return std::static_pointer_cast<Engine::CustomYieldInstruction>(result);
}

template <typename T> void RunSafely(Engine::Routine routine, const Utils::AsyncResultPtr<T>& result)
{
    Utils::RoutineRunner::Execute(Utils::SafeEnumerator(
        std::move(routine), [result](const std::exception& e) { result->SetError("exception", e.what()); }));
}

} // namespace Game::Shop
