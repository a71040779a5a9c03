/*
 * Tells the type registry which task classes exist and under which full names, so that task data
 * can refer to them by text. The engine's own kinds go in first, then the parameter and status
 * types, then the subtask contract with its groups, iterators and bases. Names taken from
 * SubTaskTypes are shared constants; the rest are written out here.
 */
#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/Registry.h"
#include "tasks/engine/runtime/TaskParameter.h"
#include "tasks/engine/runtime/TaskStatus.h"
#include "tasks/engine/subtasks/AbstractSubTaskGroup.h"
#include "tasks/engine/subtasks/CheckStateAbstractSubTask.h"
#include "tasks/engine/subtasks/IncludeSubTask.h"
#include "tasks/engine/subtasks/IteratorSubTasks.h"
#include "tasks/engine/subtasks/SubTaskTypes.h"

namespace Corvane::Tasks {

void RegisterTypes(Engine::Reflect::Registry& r)
{
    // The value mappers name the built-in kinds ("int", "Engine.Vector3", "Engine.Ease").
    Engine::RegisterTypes(r);
    // The ease kind under the name tasks give it.
    if (const auto* ease = r.Find(typeid(EaseFunction))) {
        // The alias is a second name for the same type entry, and is left out when the ease kind
        // is not registered.
        r.AddAlias("Corvane.Tasks.EaseFunction", *ease);
    }

    r.RegisterInterface<IResetable>("Corvane.Tasks.IResetable");
    r.RegisterInterface<Parameter::ITaskParameter>("Corvane.Tasks.Parameter.ITaskParameter");
    r.Register<Parameter::TaskParameter>("Corvane.Tasks.Parameter.TaskParameter");
    r.Register<Parameter::TaskParameterRef>("Corvane.Tasks.Parameter.TaskParameterRef");
    r.Register<TaskStatus>("Corvane.Tasks.TaskStatus");

    // SubTaskTypes looks this entry up to decide what is a subtask; without it, FindType would
    // return null for every name.
    r.RegisterInterface<ISubTask>(SubTaskTypes::SubTaskInterfaceName);
    r.RegisterInterface<ISubTaskGroup>("Corvane.Tasks.ISubTaskGroup");
    r.Register<AbstractSubTask>(SubTaskTypes::AbstractSubTaskName);
    r.Register<AbstractSubTaskGroup>(SubTaskTypes::GroupName);
    r.Register<ConsecutiveSubTaskGroup>(SubTaskTypes::ConsecutiveGroupName);
    r.Register<ConcurrentSubTaskGroup>(SubTaskTypes::ConcurrentGroupName);
    r.Register<AbstractIteratorSubTask>("Corvane.Tasks.AbstractIteratorSubTask");
    r.Register<ConsecutiveIteratorSubTask>("Corvane.Tasks.ConsecutiveIteratorSubTask");
    r.Register<ConcurrentIteratorSubTask>("Corvane.Tasks.ConcurrentIteratorSubTask");
    r.Register<IncludeSubTask>("Corvane.Tasks.IncludeSubTask");
    // IsDebugOnly needs this entry and the one for AutoAbtractSubTask; a base absent from the
    // registry matches no class.
    r.Register<CheckStateAbstractSubTask>(SubTaskTypes::CheckStateName);
    r.Register<AbstractMelkoCheckStateSubTask>("Corvane.Tasks.AbstractMelkoCheckStateSubTask");
    r.Register<AutoAbtractSubTask>(SubTaskTypes::AutoName);
}

} // namespace Corvane::Tasks
