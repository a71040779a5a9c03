#pragma once
// The parsed form of task definitions: plain data, built once and shared by every task made from them.
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <optional>
#include <string>
#include <vector>

#include "tasks/engine/runtime/OrderedMap.h"
#include "tasks/engine/runtime/TaskValue.h"

namespace Corvane::Tasks::Model {

enum class TaskScope
{
    CurrentScope = 0,
    All = 1,
    Error = 2,
};

} // namespace Corvane::Tasks::Model

namespace Corvane::Tasks::Model::Definitions {

namespace detail {
// Freeing a tree of definitions waits on the memory of each part in turn; asking for a part's memory (its count
// lies just before it) ahead of freeing it lets those waits overlap.
template <typename T> void Prefetch(const std::shared_ptr<T>& part)
{
    if (const auto* p = reinterpret_cast<const char*>(part.get())) {
        __builtin_prefetch(p - 16);
        __builtin_prefetch(p + 48);
    }
}
} // namespace detail

class AbstractSubTaskDefinition;
// The lists of a definition may take their memory from the one the definition itself was made in.
using SubTaskDefinitionList = std::pmr::vector<std::shared_ptr<AbstractSubTaskDefinition>>;

// Base of leaf and group definitions: the class to instantiate.
class AbstractSubTaskDefinition
{
public:
    explicit AbstractSubTaskDefinition(TypeHandle type) : type_(type) {}
    virtual ~AbstractSubTaskDefinition() = default;

    TypeHandle Type() const { return type_; }
    // The child definitions in order, or null for a leaf.
    virtual const SubTaskDefinitionList* GetChildren() const { return nullptr; }

private:
    TypeHandle type_;
};

// Base of parameter declarations and subtask arguments.
class AbstractTaskParameterDefinition
{
public:
    // Taken by reference: a short name moves by a copy of its characters, so each step it is passed by value costs one.
    explicit AbstractTaskParameterDefinition(std::string&& name) : name_(std::move(name)) {}
    explicit AbstractTaskParameterDefinition(const std::string& name) : name_(name) {}
    virtual ~AbstractTaskParameterDefinition() = default;
    const std::string& Name() const { return name_; }

private:
    std::string name_;
};

// A declared task parameter, or a constant subtask argument.
class TaskParameterDefinition : public AbstractTaskParameterDefinition
{
public:
    TaskParameterDefinition(std::string&& name, Value&& value, bool required = false)
        : AbstractTaskParameterDefinition(std::move(name)), value_(std::move(value)), required_(required)
    {}
    TaskParameterDefinition(const std::string& name, const Value& value, bool required = false)
        : AbstractTaskParameterDefinition(name), value_(value), required_(required)
    {}

    const Value& GetValue() const { return value_; }
    template <typename T> T GetValue() const { return ValueAs<T>(value_); }
    bool Required() const { return required_; }
    // The value read as a boolean; the value must be one.
    bool HasValue() const { return ValueAs<bool>(value_); }

private:
    Value value_;
    bool required_;
};

// A subtask argument bound to a task parameter.
class SubTaskParameterRefDefinition : public AbstractTaskParameterDefinition
{
public:
    SubTaskParameterRefDefinition(std::string&& name, std::string&& reference)
        : AbstractTaskParameterDefinition(std::move(name)), reference_(std::move(reference))
    {}
    SubTaskParameterRefDefinition(const std::string& name, const std::string& reference)
        : AbstractTaskParameterDefinition(name), reference_(reference)
    {}
    const std::string& Reference() const { return reference_; }

private:
    std::string reference_;
};

using ParameterDefinitionList = std::pmr::vector<std::shared_ptr<AbstractTaskParameterDefinition>>;

// One leaf subtask of a group.
class SubTaskDefinition : public AbstractSubTaskDefinition
{
public:
    SubTaskDefinition(TypeHandle type, ParameterDefinitionList refParameters)
        : AbstractSubTaskDefinition(type), refParameters_(std::move(refParameters))
    {}
    const ParameterDefinitionList& RefParameters() const { return refParameters_; }

    // The class name as written in the file (alias or full name).
    std::string SubTaskName;

private:
    ParameterDefinitionList refParameters_;
};

// A consecutive or concurrent group, with an optional condition.
class SubTaskGroupDefinition : public AbstractSubTaskDefinition
{
public:
    SubTaskGroupDefinition(TypeHandle type, SubTaskDefinitionList tasks)
        : AbstractSubTaskDefinition(type), tasks_(std::move(tasks))
    {}
    const SubTaskDefinitionList* GetChildren() const override { return &tasks_; }

    const std::string& ConditionalParamName() const { return conditionalParamName_; }
    void SetConditionalParamName(std::string name) { conditionalParamName_ = std::move(name); }
    bool ConditionalNegated() const { return conditionalNegated_; }
    void SetConditionalNegated(bool negated) { conditionalNegated_ = negated; }

private:
    SubTaskDefinitionList tasks_;
    std::string conditionalParamName_;
    bool conditionalNegated_ = false;
};

// The declared parameters of one task, in declaration order.
class TaskParameterListDefinition
{
public:
    // Stores it under its name; a redeclared name keeps its place.
    void AddParameter(std::shared_ptr<TaskParameterDefinition> definition);
    void AddParameter(const std::string& name, Value value);
    // Room for n declarations in all.
    void Reserve(std::size_t n) { parameters_.Reserve(n); }
    bool HasParameter(const std::string& name) const { return parameters_.Contains(name); }
    // Throws std::out_of_range when the name has no entry.
    TypeHandle GetParameterType(const std::string& name) const;
    const Value& GetParameterValue(const std::string& name) const;
    template <typename T> T GetParameterValue(const std::string& name) const
    {
        const auto* d = parameters_.Find(name);
        return d ? ValueAs<T>((*d)->GetValue()) : T{};
    }
    // Every declaration in order.
    std::vector<std::shared_ptr<TaskParameterDefinition>> GetValues() const;
    const OrderedMap<std::shared_ptr<TaskParameterDefinition>>& Parameters() const { return parameters_; }
    std::size_t Count() const { return parameters_.size(); }

private:
    OrderedMap<std::shared_ptr<TaskParameterDefinition>> parameters_;
    OrderedMap<TypeHandle> typeMap_;
};

// A resource a task holds while it runs: a "{0}"-style pattern and the values that fill it.
class TaskResourceDefinition
{
public:
    TaskResourceDefinition(std::string resource, ParameterDefinitionList parameters)
        : resource_(std::move(resource)), parameters_(std::move(parameters))
    {}
    const std::string& Resource() const { return resource_; }
    const ParameterDefinitionList& Parameters() const { return parameters_; }

private:
    std::string resource_;
    ParameterDefinitionList parameters_;
};

// A reference to another task by name, with values for its parameters.
class TaskRefDefinition
{
public:
    TaskRefDefinition(std::string reference, std::string name,
                      std::shared_ptr<Definitions::TaskParameterListDefinition> taskListParameterDefinition)
        : name_(std::move(name)), reference_(std::move(reference)), parameters_(std::move(taskListParameterDefinition))
    {}
    const std::string& Name() const { return name_; }
    const std::string& Reference() const { return reference_; }
    const std::shared_ptr<Definitions::TaskParameterListDefinition>& TaskParameterListDefinition() const
    {
        return parameters_;
    }

private:
    std::string name_;
    std::string reference_;
    std::shared_ptr<Definitions::TaskParameterListDefinition> parameters_;
};

// Where a part of a definition was written: file, line and column from 1 (line 0: unknown).
struct SourcePosition
{
    std::string file;
    int line = 0;
    int column = 0;
};

// One named task of the definition file.
class TaskDefinition
{
public:
    TaskDefinition(std::string name, TaskScope scope, std::int32_t cacheInstances,
                   std::shared_ptr<Definitions::TaskParameterListDefinition> taskListParameterDefinition,
                   std::shared_ptr<Definitions::AbstractSubTaskDefinition> subTaskDefinition,
                   std::shared_ptr<Definitions::TaskResourceDefinition> taskResourceDefinition);
    ~TaskDefinition();

    const std::string& Name() const { return name_; }
    std::int32_t CacheInstances() const { return cacheInstances_; }
    TaskScope Scope() const { return scope_; }
    Definitions::TaskParameterListDefinition& TaskParameterListDefinition() { return *parameters_; }
    const Definitions::TaskParameterListDefinition& TaskParameterListDefinition() const { return *parameters_; }

    const std::shared_ptr<Definitions::AbstractSubTaskDefinition>& SubTaskDefinition() const { return subTask_; }
    void SetSubTaskDefinition(std::shared_ptr<Definitions::AbstractSubTaskDefinition> definition)
    {
        subTask_ = std::move(definition);
    }
    const std::shared_ptr<Definitions::TaskResourceDefinition>& TaskResourceDefinition() const { return resource_; }
    void SetTaskResourceDefinition(std::shared_ptr<Definitions::TaskResourceDefinition> definition)
    {
        resource_ = std::move(definition);
    }
    // The name of the task this one derives from, or empty.
    const std::string& OverriddenTask() const { return overriddenTask_; }
    // The position is that of the overridden name, for the errors of completing the derived task.
    void SetOverriddenTask(std::string name, SourcePosition where = {})
    {
        overriddenTask_ = std::move(name);
        overridePosition_ = std::move(where);
    }
    const SourcePosition& OverridePosition() const { return overridePosition_; }

private:
    std::string name_;
    TaskScope scope_;
    std::int32_t cacheInstances_;
    std::shared_ptr<Definitions::TaskParameterListDefinition> parameters_;
    std::shared_ptr<Definitions::AbstractSubTaskDefinition> subTask_;
    std::shared_ptr<Definitions::TaskResourceDefinition> resource_;
    std::string overriddenTask_;
    SourcePosition overridePosition_;
    // The largest span of parts taken as one when freed, asked for a cache line at a time.
    static constexpr std::uintptr_t kNearParts = 16 * 1024;
    static constexpr std::uintptr_t kLine = 64;
};

} // namespace Corvane::Tasks::Model::Definitions
