#pragma once
// Starts the configured tasks of the constructor; a task that cannot start is logged, never thrown.
#include <string>

#include "tasks/engine/runtime/TaskRecord.h"
#include "tasks/engine/runtime/TaskStatus.h"

namespace Game::Logic::Gameplay::Constructor {

Corvane::Tasks::TaskStatusPtr ExecuteTask(const std::string& name, const Corvane::Tasks::TaskRecord& record);

} // namespace Game::Logic::Gameplay::Constructor
