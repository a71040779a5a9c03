#pragma once
// Pull-style routines: C++20 coroutines that yield what they wait for.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

namespace Engine {

class AsyncOperation;
class Routine;
struct RoutineState;

// Waits in scaled seconds.
struct WaitForSeconds
{
    float seconds = 0;
};
// Waits on the real-time clock.
struct WaitForSecondsRealtime
{
    float seconds = 0;
};
// Resumes at the end of the current frame.
struct WaitForEndOfFrame
{};
// Resumes after the next fixed step.
struct WaitForFixedUpdate
{};
struct WaitUntil
{
    std::function<bool()> predicate;
};
struct WaitWhile
{
    std::function<bool()> predicate;
};

// A wait the engine polls once per frame while keepWaiting() is true.
class CustomYieldInstruction
{
public:
    virtual ~CustomYieldInstruction() = default;
    virtual bool keepWaiting() = 0;
};

// The engine's handle of a running routine; yield it to wait for that routine's end.
class RoutineHandle
{
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}
    bool IsValid() const { return state_ != nullptr; }
    // The routine has ended (finished, stopped, failed or its owner died).
    bool IsDone() const;
    const std::shared_ptr<RoutineState>& state() const { return state_; }
    explicit operator bool() const { return IsValid(); }

private:
    std::shared_ptr<RoutineState> state_;
};

using YieldValue = std::variant<std::monostate, WaitForSeconds, WaitForSecondsRealtime, WaitForEndOfFrame,
                                WaitForFixedUpdate, WaitUntil, WaitWhile, std::shared_ptr<CustomYieldInstruction>,
                                std::shared_ptr<Routine>, RoutineHandle, std::shared_ptr<AsyncOperation>>;

// True when the value waits on something (anything but "next frame").
bool IsWaitInstruction(const YieldValue& value);

class Routine
{
public:
    struct promise_type
    {
        YieldValue current;
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }

        std::suspend_always yield_value(std::nullptr_t)
        {
            current = std::monostate{};
            return {};
        }
        std::suspend_always yield_value(YieldValue value)
        {
            current = std::move(value);
            return {};
        }
        std::suspend_always yield_value(Routine&& nested);
        template <typename T>
        requires std::is_base_of_v<CustomYieldInstruction, T> std::suspend_always
        yield_value(std::shared_ptr<T> instruction)
        {
            current = std::shared_ptr<CustomYieldInstruction>(std::move(instruction));
            return {};
        }
        template <typename T>
        requires(std::is_base_of_v<AsyncOperation, T> && !std::is_same_v<T, AsyncOperation>) std::suspend_always
            yield_value(std::shared_ptr<T> operation)
        {
            current = std::shared_ptr<AsyncOperation>(std::move(operation));
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    // A routine that runs fn's steps: each call is one step; returning false ends it.
    static Routine FromSteps(std::function<bool(YieldValue&)> fn);
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other) {
            Destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool IsValid() const { return static_cast<bool>(handle_); }
    bool IsFinished() const { return !handle_ || handle_.done(); }
    // Runs one step; false when the routine has ended. Rethrows what the step threw.
    bool MoveNext();
    // What the last step yielded.
    const YieldValue& Current() const;

private:
    explicit Routine(Handle h) : handle_(h) {}
    void Destroy()
    {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

inline std::suspend_always Routine::promise_type::yield_value(Routine&& nested)
{
    current = std::make_shared<Routine>(std::move(nested));
    return {};
}

} // namespace Engine
