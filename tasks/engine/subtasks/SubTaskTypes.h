#pragma once
// The classes task definitions can name: the subtask and group classes of the engine's type registry.
//
// A subtask class registers under its full name with its base, next to the class:
//
//     class WaitSubTask : public AbstractSubTask
//     {
//     public:
//         using AbstractSubTask::AbstractSubTask;
//         static void Bind(Engine::Reflect::ClassBuilder<WaitSubTask>& b)
//         {
//             SubTaskTypes::BindLeaf<AbstractSubTask>(b);
//         }
//         ...
//     };
//
//     registry.Register<WaitSubTask>("Corvane.Tasks.WaitSubTask");
//
// Only classes registered there, and derived (through registered bases) from ISubTask, can be made from data.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/reflect/Registry.h"
#include "tasks/engine/runtime/TaskParameter.h"
#include "tasks/engine/runtime/TaskValue.h"
#include "tasks/engine/subtasks/ISubTask.h"

namespace Corvane::Tasks {

class AbstractSubTaskGroup;

class SubTaskTypes
{
public:
    static constexpr const char* SubTaskInterfaceName = "Corvane.Tasks.ISubTask";
    static constexpr const char* ConsecutiveGroupName = "Corvane.Tasks.ConsecutiveSubTaskGroup";
    static constexpr const char* ConcurrentGroupName = "Corvane.Tasks.ConcurrentSubTaskGroup";
    static constexpr const char* AbstractSubTaskName = "Corvane.Tasks.AbstractSubTask";
    static constexpr const char* GroupName = "Corvane.Tasks.AbstractSubTaskGroup";
    static constexpr const char* AutoName = "Corvane.Tasks.AutoAbtractSubTask";
    static constexpr const char* CheckStateName = "Corvane.Tasks.CheckStateAbstractSubTask";

    // The subtask or group class registered under that full name (or alias) in the engine's registry;
    // null for a name that names no type, or a type that is no subtask.
    static TypeHandle FindType(std::string_view fullName);
    // Derived from ISubTask, or from AbstractSubTaskGroup, through registered bases.
    static bool IsSubTask(TypeHandle type);
    static bool IsGroup(TypeHandle type);
    // Automation and state checks: left out of release builds.
    static bool IsDebugOnly(TypeHandle type);

    // A leaf subtask with its arguments: CreateWithParams with the argument views, or Create() for a class
    // without such a constructor when there are no arguments. std::invalid_argument for a class that can not
    // be made so, or is no subtask.
    static std::shared_ptr<ISubTask> Create(TypeHandle type, Parameter::SubTaskParameters parameters);
    // A group without children; std::invalid_argument for a class that is no group or can not be made.
    static std::shared_ptr<AbstractSubTaskGroup> CreateGroup(TypeHandle type);

    // What a leaf class's Bind declares: its base and, when it has one, its constructor taking the
    // argument map.
    template <typename Base, typename T> static void BindLeaf(Engine::Reflect::ClassBuilder<T>& b)
    {
        b.template Base<Base>();
        if constexpr (!std::is_abstract_v<T> && std::is_constructible_v<T, Parameter::SubTaskParameters>) {
            b.ConstructWith([](const Engine::Reflect::ValueMap& record) {
                return std::make_shared<T>(Parameter::SubTaskParametersFrom(record));
            });
        }
    }
};

// Registers the task engine's own classes in the registry: the subtask contract, groups, iterators,
// include, the debug-only bases, task parameters and statuses (and the engine's built-in kinds, which
// the value mappers read). Task lookups and values use Engine::Reflect::Registry::Instance(), so that
// is the registry to pass. Safe to call more than once.
void RegisterTypes(Engine::Reflect::Registry& registry);

} // namespace Corvane::Tasks
