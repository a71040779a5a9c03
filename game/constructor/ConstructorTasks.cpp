/*
 * Starts a configured task by name and turns a std::exception thrown on the way into a logged
 * error and a null status, which callers must test for.
 */
#include "game/constructor/ConstructorTasks.h"

#include <exception>

#include "engine/log/Debug.h"
#include "tasks/engine/runtime/TaskConfiguredManager.h"

namespace Game::Logic::Gameplay::Constructor {

Corvane::Tasks::TaskStatusPtr ExecuteTask(const std::string& name, const Corvane::Tasks::TaskRecord& record)
{
    try {
        return Corvane::Tasks::TaskConfiguredManager::Instance().Execute(name, record, "");
    } catch (const std::exception& e) {
        Engine::Debug::LogError("Task " + name + " could not start: " + e.what());
    }
    return nullptr;
}

} // namespace Game::Logic::Gameplay::Constructor
