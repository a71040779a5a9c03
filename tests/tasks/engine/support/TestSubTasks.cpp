/*
 * Implements the scripted subtasks as coroutines: each advance runs to the next co_yield, and most
 * of them leave a line in one static journal that the tests read back. RegisterTestSubTasks ties
 * the classes to the names used in the configuration texts.
 */
#include "tests/tasks/engine/support/TestSubTasks.h"

#include <stdexcept>

#include "tasks/engine/runtime/TaskConfiguredManager.h"
#include "tasks/engine/runtime/TaskContainer.h"
#include "tasks/engine/runtime/TaskManager.h"
#include "tasks/engine/subtasks/SubTaskTypes.h"

namespace Corvane::Tasks::Testing {

std::vector<std::string>& Journal()
{
    // Created at the first call and handed out by reference, so subtasks append to the same list
    // that tests clear.
    static std::vector<std::string> journal;
    return journal;
}

std::string JournalText()
{
    std::string out;
    for (const auto& e : Journal()) {
        out += (out.empty() ? "" : " ") + e;
    }
    return out;
}

Engine::Routine ScriptedSubTask::Update()
{
    const std::string name = Name();
    const int yields = TryGetParameterValue<int>("yields", 0);
    // A subtask needs one advance more than its yields: with 2 it writes step1 and step2, yielding
    // after each, then step3 and the end in the same advance.
    for (int i = 1;; ++i) {
        Journal().push_back(name + ":step" + std::to_string(i));
        if (i > yields) {
            break;
        }
        co_yield nullptr;
    }
    Journal().push_back(name + ":end");
}

void ScriptedSubTask::Pause()
{
    Journal().push_back(Name() + ":pause");
}
void ScriptedSubTask::Resume()
{
    Journal().push_back(Name() + ":resume");
}
void ScriptedSubTask::Cancel()
{
    Journal().push_back(Name() + ":cancel");
}
void ScriptedSubTask::Skip()
{
    Journal().push_back(Name() + ":skip");
}

Engine::Routine SetValueSubTask::Update()
{
    SetParameterValue("target", GetParameterValue("value"));
    co_return;
}

Engine::Routine ThrowSubTask::Update()
{
    const int at = TryGetParameterValue<int>("at", 1);
    // With "at" 3 it yields twice and throws in the third advance; 1 or less throws in the first.
    for (int i = 1; i < at; ++i) {
        co_yield nullptr;
    }
    throw std::runtime_error("boom");
}

Engine::Routine StartTaskSubTask::Update()
{
    auto status = TaskConfiguredManager::Instance().Execute(GetParameterValue<std::string>("task"), TaskRecord{}, "");
    TrySetParameterValue("status", status);
    // Records the state as it is right after Execute returns.
    Journal().push_back("started:" + std::string(TaskStateName(status->State())));
    co_return;
}

Engine::Routine CancelOwnTaskSubTask::Update()
{
    if (auto* manager = TaskManager::Instance()) {
        if (auto task = manager->RunningTask()) {
            task->Cancel();
        }
    }
    // Leaves the subtask unfinished at the cancel, so it does not also end by itself in that
    // advance.
    co_yield nullptr;
}

Engine::Routine SetCancelHookSubTask::Update()
{
    const std::string name = TryGetParameterValue<std::string>("name", "?");
    if (auto* manager = TaskManager::Instance()) {
        // Only a TaskContainer has the hook; for another kind of task the cast gives null and
        // nothing is set.
        if (auto container = std::dynamic_pointer_cast<TaskContainer>(manager->RunningTask())) {
            // The name is captured by value because the hook may fire after this coroutine and its
            // locals are gone.
            container->CancelHook = [name] { Journal().push_back("hook:" + name); };
        }
    }
    co_return;
}

int ScriptedCheckSubTask::calls = 0;
std::vector<bool> ScriptedCheckSubTask::results;

bool ScriptedCheckSubTask::CheckState()
{
    // Takes the index before counting up: the first call reads entry 0 and is journalled as
    // "check1".
    const std::size_t i = static_cast<std::size_t>(calls++);
    Journal().push_back("check" + std::to_string(calls));
    // Beyond the end of the script the answer is false, so an empty script never holds.
    return i < results.size() ? results[i] : false;
}

Engine::Routine ScriptedAutoSubTask::UpdateAuto()
{
    Journal().push_back("auto:run");
    co_return;
}

void TestCheckServices::ShowMessage(const std::string& titleId, const std::string& messageId,
                                    const std::vector<std::pair<std::string, std::string>>& replace)
{
    // Flattens a popup to one comparable line, such as "ERROR/CHECK_STATE_FAIL current=cur
    // expected=exp", with the replacements in the order given.
    std::string text = titleId + "/" + messageId;
    for (const auto& [k, v] : replace) {
        text += " " + k + "=" + v;
    }
    popups.push_back(text);
}

void RegisterTestSubTasks(Engine::Reflect::Registry& r)
{
    r.Register<ScriptedSubTask>("Test.Scripted");
    r.Register<SetValueSubTask>("Test.SetValue");
    r.Register<ThrowSubTask>("Test.Throw");
    r.Register<StartTaskSubTask>("Test.StartTask");
    r.Register<CancelOwnTaskSubTask>("Test.CancelOwnTask");
    r.Register<SetCancelHookSubTask>("Test.SetCancelHook");
    r.Register<ScriptedCheckSubTask>("Test.Check");
    r.Register<ScriptedAutoSubTask>("Test.Auto");
}

} // namespace Corvane::Tasks::Testing
