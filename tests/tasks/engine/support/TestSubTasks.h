#pragma once
// Scripted subtasks for the engine's tests: they record what happens to them in a journal.
#include <functional>
#include <string>
#include <vector>

#include "tasks/engine/subtasks/AbstractSubTask.h"
#include "tasks/engine/subtasks/CheckStateAbstractSubTask.h"
#include "tasks/engine/subtasks/SubTaskTypes.h"

namespace Corvane::Tasks::Testing {

// What the scripted subtasks did, in order: "a:step1", "a:end", "b:cancel", ...
std::vector<std::string>& Journal();
std::string JournalText();

// "name" (text), "yields" (int: yields before ending, default 0), "atOnce" (bool).
// Each advance records "name:stepN"; the end records "name:end".
class ScriptedSubTask : public AbstractSubTask
{
public:
    using AbstractSubTask::AbstractSubTask;
    static void Bind(Engine::Reflect::ClassBuilder<ScriptedSubTask>& b) { SubTaskTypes::BindLeaf<AbstractSubTask>(b); }
    bool AtOnce() const override { return TryGetParameterValue<bool>("atOnce", false); }
    Engine::Routine Update() override;
    void Pause() override;
    void Resume() override;
    void Cancel() override;
    void Skip() override;

private:
    std::string Name() const { return TryGetParameterValue<std::string>("name", "?"); }
};

// Writes "value" into "target"; AtOnce.
class SetValueSubTask : public AbstractSubTask
{
public:
    using AbstractSubTask::AbstractSubTask;
    static void Bind(Engine::Reflect::ClassBuilder<SetValueSubTask>& b) { SubTaskTypes::BindLeaf<AbstractSubTask>(b); }
    bool AtOnce() const override { return true; }
    Engine::Routine Update() override;
};

// Throws std::runtime_error("boom") at its advance number "at" (default 1).
class ThrowSubTask : public AbstractSubTask
{
public:
    using AbstractSubTask::AbstractSubTask;
    static void Bind(Engine::Reflect::ClassBuilder<ThrowSubTask>& b) { SubTaskTypes::BindLeaf<AbstractSubTask>(b); }
    Engine::Routine Update() override;
};

// Starts the configured task "task" in its first step (recording its status in "status" when present).
class StartTaskSubTask : public AbstractSubTask
{
public:
    using AbstractSubTask::AbstractSubTask;
    static void Bind(Engine::Reflect::ClassBuilder<StartTaskSubTask>& b) { SubTaskTypes::BindLeaf<AbstractSubTask>(b); }
    bool AtOnce() const override { return true; }
    Engine::Routine Update() override;
};

// Cancels the task it runs in (through the manager's running task), then yields once.
class CancelOwnTaskSubTask : public AbstractSubTask
{
public:
    using AbstractSubTask::AbstractSubTask;
    static void Bind(Engine::Reflect::ClassBuilder<CancelOwnTaskSubTask>& b)
    {
        SubTaskTypes::BindLeaf<AbstractSubTask>(b);
    }
    Engine::Routine Update() override;
};

// Sets the running container's cancel hook to record "hook:" + "name".
class SetCancelHookSubTask : public AbstractSubTask
{
public:
    using AbstractSubTask::AbstractSubTask;
    static void Bind(Engine::Reflect::ClassBuilder<SetCancelHookSubTask>& b)
    {
        SubTaskTypes::BindLeaf<AbstractSubTask>(b);
    }
    bool AtOnce() const override { return true; }
    Engine::Routine Update() override;
};

// A state check whose answers come from a script: "results" like "0,1" (first check false, retry true).
class ScriptedCheckSubTask : public AbstractMelkoCheckStateSubTask
{
public:
    using AbstractMelkoCheckStateSubTask::AbstractMelkoCheckStateSubTask;
    static void Bind(Engine::Reflect::ClassBuilder<ScriptedCheckSubTask>& b)
    {
        SubTaskTypes::BindLeaf<AbstractMelkoCheckStateSubTask>(b);
    }
    std::string CheckTaskName() const override { return "scripted"; }
    bool CheckState() override;
    std::string CurrentState() override { return "cur"; }
    std::string ExpectedState() override { return "exp"; }
    static int calls;
    static std::vector<bool> results;
};

// Automation that records "auto:run" when it runs.
class ScriptedAutoSubTask : public AutoAbtractSubTask
{
public:
    using AutoAbtractSubTask::AutoAbtractSubTask;
    static void Bind(Engine::Reflect::ClassBuilder<ScriptedAutoSubTask>& b)
    {
        SubTaskTypes::BindLeaf<AutoAbtractSubTask>(b);
    }
    bool AutoEnabled() override { return TryGetParameterValue<bool>("enabled", true); }
    Engine::Routine UpdateAuto() override;
};

// Check services for tests: the switch and a record of popups.
class TestCheckServices : public ICheckStateServices
{
public:
    bool skip = false;
    std::vector<std::string> popups;
    bool SkipCheckStates() const override { return skip; }
    void ShowMessage(const std::string& titleId, const std::string& messageId,
                     const std::vector<std::pair<std::string, std::string>>& replace) override;
};

// Registers the classes above under "Test.*" names.
void RegisterTestSubTasks(Engine::Reflect::Registry& registry);

} // namespace Corvane::Tasks::Testing
