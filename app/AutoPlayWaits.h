#pragma once
// The played sessions' waits: a step gives frames until a condition holds or its time is up.
// The macros are for the sessions' coroutine steps, which have Fail() and `outcome`.
#include <chrono>
#include <string>

#include "engine/core/Time.h"
#include "engine/routines/Routine.h"

namespace Game::Program {

// A wait's end: both the real seconds and as many seconds of frames (the session's clock steps 1/60 s a frame)
// have gone by. A loaded machine that draws few frames a second waits longer; a fast one no less than the seconds.
class Deadline
{
public:
    explicit Deadline(double seconds)
        : wall(std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<long long>(seconds * 1000))),
          frame(Engine::Time::frameCount() + static_cast<int>(seconds * 60))
    {}
    bool Passed() const { return std::chrono::steady_clock::now() > wall && Engine::Time::frameCount() > frame; }

private:
    std::chrono::steady_clock::time_point wall;
    int frame;
};

} // namespace Game::Program

// Gives frames until the condition holds; after the seconds (see Deadline) the step fails.
#define AUTO_WAIT(condition, seconds, what)                                                                            \
    for (::Game::Program::Deadline until_(seconds); !(condition);) {                                                   \
        if (until_.Passed()) {                                                                                         \
            Fail(std::string("waited ") + std::to_string(static_cast<int>(seconds)) + " s for " + (what));             \
            co_return;                                                                                                 \
        }                                                                                                              \
        co_yield nullptr;                                                                                              \
    }

// Runs a routine of the session to its end, a frame a step; a failure inside ends the caller too.
#define AUTO_RUN(expression)                                                                                           \
    {                                                                                                                  \
        Engine::Routine inner_ = (expression);                                                                         \
        while (inner_.MoveNext())                                                                                      \
            co_yield nullptr;                                                                                          \
    }                                                                                                                  \
    if (outcome == Outcome::Failed)                                                                                    \
        co_return;

// Gives the seconds of frames (see Deadline).
#define AUTO_PAUSE(seconds)                                                                                            \
    for (::Game::Program::Deadline until_(seconds); !until_.Passed();)                                                 \
        co_yield nullptr;
