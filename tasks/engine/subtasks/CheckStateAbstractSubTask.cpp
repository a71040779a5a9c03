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
    static std::shared_ptr<ICheckStateServices> services;
    return services;
}
} // namespace

Engine::Routine CheckStateAbstractSubTask::Update()
{
    waiting_ = false;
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
    return Engine::Application::isDebugBuild() && services && !services->SkipCheckStates();
}

void AbstractMelkoCheckStateSubTask::OnError()
{
    if (auto* services = Services()) {
        services->ShowMessage("ERROR", "CHECK_STATE_FAIL",
                              {{"current", CurrentState()}, {"expected", ExpectedState()}});
    }
}

Engine::Routine AutoAbtractSubTask::Update()
{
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
