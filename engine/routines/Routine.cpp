/*
 * Steps a coroutine from outside: MoveNext resumes it up to its next co_yield, and Current then
 * reads the value left in its promise.
 */
#include "engine/routines/Routine.h"

#include "engine/routines/RoutineScheduler.h"

namespace Engine {

bool RoutineHandle::IsDone() const
{
    return !state_ || state_->done;
}

bool IsWaitInstruction(const YieldValue& value)
{
    return !std::holds_alternative<std::monostate>(value);
}

Routine Routine::FromSteps(std::function<bool(YieldValue&)> fn)
{
    // Kept between steps, so a step that sets nothing yields the previous value again.
    YieldValue v;
    while (fn(v))
        co_yield v;
}

bool Routine::MoveNext()
{
    if (!handle_ || handle_.done())
        return false;
    handle_.resume();
    if (handle_.promise().exception) {
        auto e = handle_.promise().exception;
        // Cleared first, so the promise does not keep the exception alive after the caller has
        // handled it.
        handle_.promise().exception = nullptr;
        std::rethrow_exception(e);
    }
    return !handle_.done();
}

const YieldValue& Routine::Current() const
{
    static const YieldValue none;
    return handle_ ? handle_.promise().current : none;
}

} // namespace Engine
