#pragma once
// Subtasks that pace a task and reach other tasks, and two small plain tasks.
#include "game/tasks/common/SubTaskSupport.h"
#include "tasks/engine/runtime/AbstractTask.h"
#include "tasks/engine/runtime/TaskStatus.h"

namespace Corvane::Tasks::Subtasks::Misc {

LIBRARY_SUBTASK(WaitSubTask, false)
// The duration of the last run.
float duration = 0;
};
LIBRARY_SUBTASK(WaitFramesSubTask, false)
}
;
LIBRARY_SUBTASK(WaitForTriggerSubTask, false)
}
;
LIBRARY_SUBTASK(CancelTaskSubTask, false)
}
;
LIBRARY_SUBTASK(SetTaskCancelHookSubTask, true)
}
;

// Succeeds in its first step.
class Dummy : public AbstractTask
{
public:
    ::Engine::Routine Update() override;
};

// Succeeds once the target task has started (or is gone).
class WaitForTaskStart : public AbstractTask
{
public:
    explicit WaitForTaskStart(TaskStatusPtr targetTask) : targetTask_(std::move(targetTask)) {}
    ::Engine::Routine Update() override;
    std::string ToString() const override;

private:
    TaskStatusPtr targetTask_;
};

} // namespace Corvane::Tasks::Subtasks::Misc
