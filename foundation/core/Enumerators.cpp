/*
 * Drives a source routine by hand, calling MoveNext and then passing Current on to the outer
 * runner. One wrapper contains exceptions, the other merges steps into fewer yields.
 */
#include "foundation/core/Enumerators.h"

#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/log/Debug.h"

namespace Game::Utils {

Engine::Routine SafeEnumerator(Engine::Routine source, std::function<void(const std::exception&)> exceptionHandler)
{
    while (true) {
        bool more = false;
        try {
            more = source.MoveNext();
        } catch (const std::exception& e) {
            if (exceptionHandler)
                exceptionHandler(e);
            else
                Engine::Debug::LogException(e);
            co_return;
        } catch (...) {
            std::runtime_error e("unknown exception");
            if (exceptionHandler)
                exceptionHandler(e);
            else
                Engine::Debug::LogException(e);
            co_return;
        }
        if (!more)
            co_return;
        co_yield source.Current();
    }
}

Engine::Routine BatchEnumerator(Engine::Routine source, float minStepTime, int minCheckCount)
{
    int count = 0;
    float now = Engine::Time::realtimeSinceStartup();
    float lastTime = now;
    while (true) {
        if (!source.MoveNext())
            co_return;
        Engine::YieldValue value = source.Current();
        count += 1;
        if (count > minCheckCount) {
            count = 0;
            now = Engine::Time::realtimeSinceStartup();
        }
        // Waits are passed on at once; other values are swallowed until enough time has passed.
        // With minStepTime 0.01 and lastTime 5.000, a clock of 5.008 continues and 5.012 yields.
        if (!Engine::IsWaitInstruction(value) && !(now - lastTime > minStepTime))
            continue;
        lastTime = now;
        co_yield value;
    }
}

} // namespace Game::Utils
