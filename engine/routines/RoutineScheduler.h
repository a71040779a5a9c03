#pragma once
// Engine-internal: steps running routines in their phase of the frame.
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routines/Routine.h"

namespace Engine {

class Behaviour;

enum class RoutinePhase
{
    FixedUpdate,
    Update,
    EndOfFrame,
};

struct RoutineState
{
    Ref<Behaviour> owner;
    std::vector<std::shared_ptr<Routine>> stack; // the running routine on top
    YieldValue wait;
    int yieldFrame = 0;
    double waitStart = 0;
    unsigned yieldPass = 0;
    bool done = false;
};

class RoutineScheduler
{
public:
    static RoutineScheduler& Get();
    RoutineHandle Start(Behaviour* owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(Behaviour* owner);
    // Ends routines whose owner died or is no longer active.
    void StopForInactive();
    void Step(RoutinePhase phase);
    void Clear();
    std::size_t runningCount() const;

private:
    void Advance(RoutineState& state);
    bool Ready(RoutineState& state, RoutinePhase phase);
    void Sweep();
    std::vector<std::shared_ptr<RoutineState>> running_;
    unsigned pass_ = 1;
    int stepping_ = 0;
};

} // namespace Engine
