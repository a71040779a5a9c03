#pragma once
// The classes task definitions can name: registered by full name, with their bases and how to make one.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "tasks/engine/runtime/TaskParameter.h"
#include "tasks/engine/runtime/TaskValue.h"
#include "tasks/engine/subtasks/ISubTask.h"

namespace Corvane::Tasks {

class AbstractSubTaskGroup;

// One registered class.
class SubTaskType
{
public:
    using LeafFactory = std::function<std::shared_ptr<ISubTask>(Parameter::SubTaskParameters)>;
    using GroupFactory = std::function<std::shared_ptr<AbstractSubTaskGroup>()>;

    const std::string& FullName() const { return fullName_; }
    const SubTaskType* Base() const { return base_; }
    bool IsGroup() const { return static_cast<bool>(group_); }
    bool IsAbstract() const { return !leaf_ && !group_; }
    // True for this class and every class derived from it.
    bool IsA(const SubTaskType* other) const;
    bool IsA(const std::string& fullName) const;

    // A leaf subtask with its arguments; std::invalid_argument for a group or abstract class.
    std::shared_ptr<ISubTask> CreateWithParams(Parameter::SubTaskParameters parameters) const;
    // A group without children; std::invalid_argument for a leaf or abstract class.
    std::shared_ptr<AbstractSubTaskGroup> CreateGroup() const;

private:
    friend class SubTaskTypes;
    std::string fullName_;
    const SubTaskType* base_ = nullptr;
    LeafFactory leaf_;
    GroupFactory group_;
};

class SubTaskTypes
{
public:
    static constexpr const char* ConsecutiveGroupName = "Corvane.Tasks.ConsecutiveSubTaskGroup";
    static constexpr const char* ConcurrentGroupName = "Corvane.Tasks.ConcurrentSubTaskGroup";
    static constexpr const char* AbstractSubTaskName = "Corvane.Tasks.AbstractSubTask";
    static constexpr const char* AutoName = "Corvane.Tasks.AutoAbtractSubTask";
    static constexpr const char* CheckStateName = "Corvane.Tasks.CheckStateAbstractSubTask";

    // The class of that full name, or null.
    static const SubTaskType* FindType(const std::string& fullName);
    // Automation and state checks: left out of release builds.
    static bool IsDebugOnly(const SubTaskType* type);

    // A leaf class made with its argument map. The base must be registered first; "" means AbstractSubTask.
    template <typename T>
    static const SubTaskType& RegisterSubTask(const std::string& fullName, const std::string& baseName = "")
    {
        return Register(fullName, baseName.empty() ? AbstractSubTaskName : baseName,
                        [](Parameter::SubTaskParameters p) -> std::shared_ptr<ISubTask> {
                            return std::make_shared<T>(std::move(p));
                        },
                        {});
    }
    template <typename T> static const SubTaskType& RegisterGroup(const std::string& fullName)
    {
        return Register(fullName, "", {},
                        []() -> std::shared_ptr<AbstractSubTaskGroup> { return std::make_shared<T>(); });
    }
    // A base class that can not be made from data.
    static const SubTaskType& RegisterAbstract(const std::string& fullName, const std::string& baseName = "");

private:
    static const SubTaskType& Register(const std::string& fullName, const std::string& baseName,
                                       SubTaskType::LeafFactory leaf, SubTaskType::GroupFactory group);
};

// Registers the task engine's own classes: groups, iterators, include and the debug-only bases.
void RegisterTypes();

} // namespace Corvane::Tasks
