#pragma once
#include <stdexcept>
#include <string>

#include "tasks/engine/subtasks/AbstractSubTask.h"

// A state check that failed twice.
class CheckStateException : public std::runtime_error
{
public:
    CheckStateException(const std::string& checkName, std::string currentState, std::string expectedState)
        : std::runtime_error("Check state failed: " + checkName), currentState_(std::move(currentState)),
          expectedState_(std::move(expectedState))
    {}
    const std::string& CurrentState() const { return currentState_; }
    const std::string& ExpectedState() const { return expectedState_; }

private:
    std::string currentState_;
    std::string expectedState_;
};

namespace Corvane::Tasks {

// Base of the debug-only state checks: checks once, retries once after three seconds, then reports.
class CheckStateAbstractSubTask : public AbstractSubTask
{
public:
    using AbstractSubTask::AbstractSubTask;
    static void Bind(Engine::Reflect::ClassBuilder<CheckStateAbstractSubTask>& b);

    // True, except while waiting for the retry: a holder then gives up frames instead of looping.
    bool AtOnce() const override { return !waiting_; }
    Engine::Routine Update() override;

    virtual std::string CheckTaskName() const = 0;
    virtual bool CheckStateEnabled() = 0;
    virtual bool CheckState() = 0;
    virtual std::string CurrentState() = 0;
    virtual std::string ExpectedState() = 0;
    virtual void OnError() = 0;

    // Seconds of game time between the first check and the retry.
    static constexpr float RetryDelay = 3.0f;

protected:
    // OnError, the log line, then CheckStateException.
    [[noreturn]] void StatusError();

private:
    bool waiting_ = false;
};

// Services the game's checks use: the cheat tool's switch and the error popup.
class ICheckStateServices
{
public:
    virtual ~ICheckStateServices() = default;
    // The cheat tool's SkipCheckStates.
    virtual bool SkipCheckStates() const = 0;
    // The message popup with a title id, a message id and replacements, no close callback.
    virtual void ShowMessage(const std::string& titleId, const std::string& messageId,
                             const std::vector<std::pair<std::string, std::string>>& replace) = 0;
};

// The game's base of every state check.
class AbstractMelkoCheckStateSubTask : public CheckStateAbstractSubTask
{
public:
    using CheckStateAbstractSubTask::CheckStateAbstractSubTask;
    static void Bind(Engine::Reflect::ClassBuilder<AbstractMelkoCheckStateSubTask>& b);

    // Debug builds only, and only while the cheat tool does not skip checks (with no services: skipped).
    bool CheckStateEnabled() override;
    // Shows "ERROR" / "CHECK_STATE_FAIL" with "current", "expected" and "checkType": the check's name
    // followed by the names of the values that differ.
    void OnError() override;
    // The keys of "key: value - key: value" texts whose values differ (expected values that are empty are
    // not checked), joined with ", "; empty when none differs.
    static std::string DifferingValues(const std::string& current, const std::string& expected);

    static void SetServices(std::shared_ptr<ICheckStateServices> services);
    static ICheckStateServices* Services();
};

// Base of the debug-only automated-play subtasks.
class AutoAbtractSubTask : public AbstractSubTask
{
public:
    using AbstractSubTask::AbstractSubTask;
    static void Bind(Engine::Reflect::ClassBuilder<AutoAbtractSubTask>& b);
    Engine::Routine Update() override;
    virtual bool AutoEnabled() = 0;
    virtual Engine::Routine UpdateAuto() = 0;

protected:
    // Yields once and ends at the next advance.
    static Engine::Routine DoNothing();
};

} // namespace Corvane::Tasks
