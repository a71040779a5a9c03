#include "tasks/engine/subtasks/AbstractSubTaskGroup.h"
#include "tasks/engine/subtasks/CheckStateAbstractSubTask.h"
#include "tasks/engine/subtasks/IncludeSubTask.h"
#include "tasks/engine/subtasks/IteratorSubTasks.h"
#include "tasks/engine/subtasks/SubTaskTypes.h"

namespace Corvane::Tasks {

void RegisterTypes()
{
    SubTaskTypes::RegisterAbstract(SubTaskTypes::AbstractSubTaskName);
    SubTaskTypes::RegisterGroup<ConsecutiveSubTaskGroup>(SubTaskTypes::ConsecutiveGroupName);
    SubTaskTypes::RegisterGroup<ConcurrentSubTaskGroup>(SubTaskTypes::ConcurrentGroupName);
    SubTaskTypes::RegisterAbstract("Corvane.Tasks.AbstractIteratorSubTask");
    SubTaskTypes::RegisterSubTask<ConsecutiveIteratorSubTask>("Corvane.Tasks.ConsecutiveIteratorSubTask",
                                                              "Corvane.Tasks.AbstractIteratorSubTask");
    SubTaskTypes::RegisterSubTask<ConcurrentIteratorSubTask>("Corvane.Tasks.ConcurrentIteratorSubTask",
                                                             "Corvane.Tasks.AbstractIteratorSubTask");
    SubTaskTypes::RegisterSubTask<IncludeSubTask>("Corvane.Tasks.IncludeSubTask");
    SubTaskTypes::RegisterAbstract(SubTaskTypes::CheckStateName);
    SubTaskTypes::RegisterAbstract("Corvane.Tasks.AbstractMelkoCheckStateSubTask", SubTaskTypes::CheckStateName);
    SubTaskTypes::RegisterAbstract(SubTaskTypes::AutoName);
}

} // namespace Corvane::Tasks
