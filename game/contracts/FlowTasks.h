#pragma once
// Starting the configured tasks that the game flow names.
#include <string>

#include "tasks/engine/runtime/TaskRecord.h"
#include "tasks/engine/runtime/TaskStatus.h"

namespace Game::Logic {

class FlowTasks
{
public:
    // The run's status; none (logged at error level) when the task cannot be built, for example when
    // the task data has no task of that name. Waits treat none as already ended.
    static Corvane::Tasks::TaskStatusPtr Execute(const std::string& name, const Corvane::Tasks::TaskRecord& record);
    // True when there is no status or its task has ended.
    static bool Ended(const Corvane::Tasks::TaskStatusPtr& status) { return !status || status->Completed(); }
};

} // namespace Game::Logic
