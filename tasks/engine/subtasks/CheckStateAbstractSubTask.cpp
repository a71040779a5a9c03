/*
 * Checks in debug builds that the program has reached an expected state, and stops with an
 * exception when it has not. Update checks once, waits out RetryDelay, checks a second time and
 * then goes to StatusError, which calls OnError before it throws. The Melko variant takes its
 * switch and its message display from one shared services slot, to be filled with SetServices
 * before such checks run. The auto variant picks between its own routine and an idle one.
 */
#include "tasks/engine/subtasks/CheckStateAbstractSubTask.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"
#include "tasks/engine/subtasks/SubTaskTypes.h"

namespace Corvane::Tasks {

void CheckStateAbstractSubTask::Bind(Engine::Reflect::ClassBuilder<CheckStateAbstractSubTask>& b)
{
    SubTaskTypes::BindLeaf<AbstractSubTask>(b);
}

void AbstractMelkoCheckStateSubTask::Bind(Engine::Reflect::ClassBuilder<AbstractMelkoCheckStateSubTask>& b)
{
    SubTaskTypes::BindLeaf<CheckStateAbstractSubTask>(b);
}

void AutoAbtractSubTask::Bind(Engine::Reflect::ClassBuilder<AutoAbtractSubTask>& b)
{
    SubTaskTypes::BindLeaf<AbstractSubTask>(b);
}

namespace {
std::shared_ptr<ICheckStateServices>& ServicesSlot()
{
    // One slot for the whole program, made at first use; it shares ownership, so the services live
    // at least until they are replaced.
    static std::shared_ptr<ICheckStateServices> services;
    return services;
}
} // namespace

Engine::Routine CheckStateAbstractSubTask::Update()
{
    waiting_ = false;
    // A disabled check still yields once before it ends, just like one that succeeds at the first
    // try.
    if (!Engine::Application::isDebugBuild() || !CheckStateEnabled()) {
        co_yield nullptr;
        co_return;
    }
    if (CheckState()) {
        Engine::Debug::Log("Check Status Completed: " + CheckTaskName());
        co_yield nullptr;
        co_return;
    }
    const float start = Engine::Time::time();
    waiting_ = true;
    // Waits until more than RetryDelay has passed: with a delay of 2, an elapsed time of exactly 2
    // yields once more.
    while (Engine::Time::time() - start <= RetryDelay) {
        co_yield nullptr;
    }
    waiting_ = false;
    if (CheckState()) {
        co_yield nullptr;
        co_return;
    }
    StatusError();
}

void CheckStateAbstractSubTask::StatusError()
{
    // Runs before the states are read for the log and the exception, so those show the state after
    // the hook.
    OnError();
    std::string current = CurrentState();
    std::string expected = ExpectedState();
    Engine::Debug::Log("Expected: " + expected + "\nCurrent: " + current);
    throw CheckStateException(CheckTaskName(), current, expected);
}

void AbstractMelkoCheckStateSubTask::SetServices(std::shared_ptr<ICheckStateServices> services)
{
    ServicesSlot() = std::move(services);
}

ICheckStateServices* AbstractMelkoCheckStateSubTask::Services()
{
    return ServicesSlot().get();
}

bool AbstractMelkoCheckStateSubTask::CheckStateEnabled()
{
    auto* services = Services();
    // Without services the check counts as disabled, so setting null switches these checks off.
    return Engine::Application::isDebugBuild() && services && !services->SkipCheckStates();
}

namespace {
// "key: value - key: value" as pairs; a piece without ": " is skipped.
std::vector<std::pair<std::string, std::string>> StateValues(const std::string& text)
{
    std::vector<std::pair<std::string, std::string>> values;
    std::size_t at = 0;
    // The bound includes the size because text ending in the separator leaves an empty last piece.
    // "hp: 3 - mode: on" splits at 5, continues at 8 and gives two pairs.
    while (at <= text.size()) {
        std::size_t end = text.find(" - ", at);
        std::string piece = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (auto colon = piece.find(": "); colon != std::string::npos) {
            auto trim = [](std::string s) {
                s.erase(0, s.find_first_not_of(' '));
                // For a piece of blanks only, the search finds nothing and adding 1 wraps to 0,
                // which leaves an empty string.
                s.erase(s.find_last_not_of(' ') + 1);
                return s;
            };
            values.emplace_back(trim(piece.substr(0, colon)), trim(piece.substr(colon + 2)));
        }
        if (end == std::string::npos)
            break;
        at = end + 3;
    }
    return values;
}
} // namespace

std::string AbstractMelkoCheckStateSubTask::DifferingValues(const std::string& current, const std::string& expected)
{
    const auto found = StateValues(current);
    std::string names;
    for (const auto& [key, value] : StateValues(expected)) {
        // An empty expected value sets no expectation, and a key absent from the current state is
        // not named either. Expected "hp: 3 - mode: on" against "hp: 2 - mode: on" gives "hp".
        if (value.empty())
            continue;
        for (const auto& [otherKey, otherValue] : found)
            if (otherKey == key && otherValue != value) {
                names += (names.empty() ? "" : ", ") + key;
                break;
            }
    }
    return names;
}

void AbstractMelkoCheckStateSubTask::OnError()
{
    // Without services no message appears, but StatusError still logs and throws.
    if (auto* services = Services()) {
        const std::string current = CurrentState();
        const std::string expected = ExpectedState();
        std::string differing = DifferingValues(current, expected);
        services->ShowMessage(
            "ERROR", "CHECK_STATE_FAIL",
            {{"current", current},
             {"expected", expected},
             {"checkType", differing.empty() ? CheckTaskName() : CheckTaskName() + " (" + differing + ")"}});
    }
}

Engine::Routine AutoAbtractSubTask::Update()
{
    // This is a plain function, not a coroutine, so the choice is made when Update is called and
    // not at the first step.
    if (Engine::Application::isDebugBuild() && AutoEnabled()) {
        return UpdateAuto();
    }
    return DoNothing();
}

Engine::Routine AutoAbtractSubTask::DoNothing()
{
    co_yield nullptr;
}

} // namespace Corvane::Tasks
