/*
 * Starts a configured task by name and turns a failure to start into a log entry and a null
 * status, so the game flow carries on.
 */
#include "game/contracts/FlowTasks.h"

#include "engine/core/Guard.h"
#include "engine/log/Debug.h"
#include "tasks/engine/runtime/TaskConfiguredManager.h"

namespace Game::Logic {

Corvane::Tasks::TaskStatusPtr FlowTasks::Execute(const std::string& name, const Corvane::Tasks::TaskRecord& record)
{
    try {
        return Corvane::Tasks::TaskConfiguredManager::Instance().Execute(name, record, "");
    } catch (const std::exception& e) {
        // Only exceptions derived from std::exception are absorbed here.
        Engine::Debug::LogErrorFormat("Task {0} could not start: {1}: {2}", name, Engine::ExceptionTypeName(e),
                                      e.what());
    }
    return nullptr;
}

} // namespace Game::Logic
