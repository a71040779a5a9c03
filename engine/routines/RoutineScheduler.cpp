/*
 * Runs each routine as a stack of coroutines, the innermost on top, and resumes it when what it
 * yielded is fulfilled. Start runs a routine up to its first wait at once; later Step goes through
 * the list, asks Ready whether the stored wait is over in this phase and lets Advance run on to
 * the next one. Stopping only sets a flag, since the routine may be executing at that moment.
 * Sweep drops ended routines once stepping_ is back at zero.
 */
#include "engine/routines/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"

namespace Engine {

RoutineScheduler& RoutineScheduler::Get()
{
    static RoutineScheduler scheduler;
    return scheduler;
}

// The routine may already have ended when the handle comes back. It is listed before its first
// step, so a StopAll made from within that step finds it too.
RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine)
{
    auto state = std::make_shared<RoutineState>();
    state->owner = Ref<Behaviour>(owner);
    state->stack.push_back(std::make_shared<Routine>(std::move(routine)));
    running_.push_back(state);
    ++stepping_;
    Advance(*state);
    --stepping_;
    return RoutineHandle(state);
}

// A routine that stops itself still runs on to its next yield, where Advance sees the flag.
void RoutineScheduler::Stop(const RoutineHandle& handle)
{
    if (handle.state())
        handle.state()->done = true;
}

void RoutineScheduler::StopAll(Behaviour* owner)
{
    for (auto& s : running_)
        if (s->owner.get() == owner)
            s->done = true;
}

void RoutineScheduler::StopForInactive()
{
    for (auto& s : running_) {
        Behaviour* b = s->owner.get();
        if (!b || !b->gameObject().activeInHierarchy())
            s->done = true;
    }
}

void RoutineScheduler::Advance(RoutineState& state)
{
    while (!state.done && !state.stack.empty()) {
        // This copy keeps the coroutine alive past the pop below, and with it the yielded value
        // that is referred to further down.
        std::shared_ptr<Routine> top = state.stack.back();
        bool more = false;
        try {
            more = top->MoveNext();
        } catch (const std::exception& e) {
            Debug::LogException(e);
            state.done = true;
            break;
        } catch (...) {
            Debug::LogException(std::string("unknown exception in routine"));
            state.done = true;
            break;
        }
        if (!state.owner)
            state.done = true; // the owner was destroyed by this step: nothing of it may run on
        if (state.done)
            break;
        if (!more) {
            state.stack.pop_back();
            continue; // the caller of a nested routine goes on at once
        }
        const YieldValue& value = top->Current();
        if (auto* nested = std::get_if<std::shared_ptr<Routine>>(&value)) {
            // An empty nested routine is not pushed; it is stored as the wait, and Ready lets it
            // pass at the next frame's Update.
            if (*nested && (*nested)->IsValid()) {
                state.stack.push_back(*nested);
                continue;
            }
        }
        state.wait = value;
        // Ready uses the frame and the pass to keep the routine from resuming too early.
        state.yieldFrame = Time::frameCount();
        state.yieldPass = pass_;
        if (std::holds_alternative<WaitForSeconds>(value))
            state.waitStart = Time::time();
        else if (std::holds_alternative<WaitForSecondsRealtime>(value))
            state.waitStart = Time::realtimeSinceStartupAsDouble();
        return;
    }
    state.done = true;
    // Destroys the coroutine frames and so the locals they hold, innermost first or not, as soon
    // as the routine ends.
    state.stack.clear();
}

bool RoutineScheduler::Ready(RoutineState& s, RoutinePhase phase)
{
    // It has already run in this pass, so a routine that yields the phase's own wait again does
    // not go twice.
    if (s.yieldPass == pass_)
        return false;
    bool later = Time::frameCount() > s.yieldFrame;
    return std::visit(
        [&](auto& w) -> bool {
            using W = std::decay_t<decltype(w)>;
            if constexpr (std::is_same_v<W, WaitForEndOfFrame>)
                return phase == RoutinePhase::EndOfFrame;
            else if constexpr (std::is_same_v<W, WaitForFixedUpdate>)
                return phase == RoutinePhase::FixedUpdate;
            else {
                // The remaining waits need an Update of a later frame, even when already
                // fulfilled: WaitForSeconds of 0 still takes one frame. A wait of 2 seconds begun
                // at time 5 ends at the first such Update with time 7 or more. Missing predicates
                // and null pointers count as fulfilled.
                if (phase != RoutinePhase::Update || !later)
                    return false;
                if constexpr (std::is_same_v<W, std::monostate>)
                    return true;
                else if constexpr (std::is_same_v<W, WaitForSeconds>)
                    return Time::time() >= s.waitStart + w.seconds;
                else if constexpr (std::is_same_v<W, WaitForSecondsRealtime>)
                    return Time::realtimeSinceStartupAsDouble() >= s.waitStart + w.seconds;
                else if constexpr (std::is_same_v<W, WaitUntil>)
                    return !w.predicate || w.predicate();
                else if constexpr (std::is_same_v<W, WaitWhile>)
                    return !w.predicate || !w.predicate();
                else if constexpr (std::is_same_v<W, std::shared_ptr<CustomYieldInstruction>>)
                    return !w || !w->keepWaiting();
                else if constexpr (std::is_same_v<W, RoutineHandle>)
                    return w.IsDone();
                else if constexpr (std::is_same_v<W, std::shared_ptr<AsyncOperation>>)
                    return !w || w->isDone();
                else
                    return true;
            }
        },
        s.wait);
}

void RoutineScheduler::Step(RoutinePhase phase)
{
    ++pass_;
    ++stepping_;
    // Routines started during the pass join it next time; the list only grows while stepping.
    const std::size_t count = running_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy, because a routine started during the step may make the list reallocate.
        std::shared_ptr<RoutineState> s = running_[i];
        if (s->done)
            continue;
        Behaviour* owner = s->owner.get();
        // An inactive owner ends its routines for good; they do not resume when it becomes active
        // again.
        if (!owner || !owner->gameObject().activeInHierarchy()) {
            s->done = true;
            continue;
        }
        if (Ready(*s, phase))
            Advance(*s);
    }
    --stepping_;
    Sweep();
}

void RoutineScheduler::Sweep()
{
    // A Step made from inside a routine must not shorten the list that the outer one is still
    // indexing.
    if (stepping_ > 0)
        return;
    // No routine is running now, so ended ones can let go of their frames (and what they hold)
    // even while a handle to them is kept.
    for (std::size_t i = 0; i < running_.size(); ++i)
        if (running_[i]->done)
            running_[i]->stack.clear();
    running_.erase(std::remove_if(running_.begin(), running_.end(), [](auto& s) { return s->done; }), running_.end());
}

void RoutineScheduler::Clear()
{
    for (auto& s : running_)
        s->done = true;
    // During a step the entries are only flagged, and the Sweep at the end of a Step removes them.
    if (stepping_ == 0)
        running_.clear();
}

// Ended routines can stay listed until the next Sweep, so the size of the list would count too
// many.
std::size_t RoutineScheduler::runningCount() const
{
    return static_cast<std::size_t>(std::count_if(running_.begin(), running_.end(), [](auto& s) { return !s->done; }));
}

} // namespace Engine
