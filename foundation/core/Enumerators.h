#pragma once
// Routine wrappers: stop at the first exception, run several steps per frame, work off a queue.
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/routines/Routine.h"
#include "foundation/core/RoutineRunner.h"

namespace Game::Utils {

// Steps the source; an exception ends the routine and goes to the handler, or to the exception log.
Engine::Routine SafeEnumerator(Engine::Routine source,
                               std::function<void(const std::exception&)> exceptionHandler = nullptr);

// Runs source steps within one frame until a wait is yielded or minStepTime (real time) has passed;
// the clock is read every minCheckCount + 1 steps.
Engine::Routine BatchEnumerator(Engine::Routine source, float minStepTime, int minCheckCount);

// Works off a queue of items with a fixed number of parallel routines on the routine runner.
template <typename T> class PoolConsumer
{
public:
    PoolConsumer(int size, std::vector<T> items, std::function<Engine::Routine(const T&)> consumer)
        : state_(std::make_shared<State>())
    {
        for (auto& item : items)
            state_->queue.push_back(std::move(item));
        state_->size = std::max(0, std::min(size, static_cast<int>(state_->queue.size())));
        state_->consumer = std::move(consumer);
        state_->pool.reserve(static_cast<std::size_t>(state_->size));
    }

    Engine::RoutineHandle Execute() { return RoutineRunner::Execute(Control(state_)); }
    int size() const { return state_->size; }
    std::size_t pending() const { return state_->queue.size(); }
    std::size_t running() const { return state_->pool.size(); }

private:
    struct State
    {
        int size = 0;
        std::deque<T> queue;
        std::vector<Engine::RoutineHandle> pool;
        std::function<Engine::Routine(const T&)> consumer;
    };

    static Engine::Routine Control(std::shared_ptr<State> state)
    {
        for (int i = 0; i < state->size; ++i)
            state->pool.push_back(RoutineRunner::Execute(Worker(state)));
        for (auto handle : std::vector<Engine::RoutineHandle>(state->pool))
            while (!handle.IsDone())
                co_yield handle;
        state->pool.clear();
    }

    static Engine::Routine Worker(std::shared_ptr<State> state)
    {
        while (!state->queue.empty()) {
            T item = std::move(state->queue.front());
            state->queue.pop_front();
            Engine::Routine routine = state->consumer(item);
            while (routine.MoveNext())
                co_yield routine.Current();
        }
    }

    std::shared_ptr<State> state_;
};

} // namespace Game::Utils
