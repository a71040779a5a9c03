#pragma once
// Runtime values of a task: parameters, the views subtasks see, and the per-task list.
#include <memory>
#include <string>

#include "tasks/engine/runtime/OrderedMap.h"
#include "tasks/engine/runtime/TaskDefinitions.h"
#include "tasks/engine/runtime/TaskValue.h"

namespace Engine::Reflect {
template <typename T> class ClassBuilder;
}

namespace Corvane::Tasks {

class IResetable
{
public:
    virtual ~IResetable() = default;
    virtual void Reset() = 0;
};

// Set Flag to let a waiting subtask go on.
class FlagTrigger
{
public:
    bool Flag = false;
};

} // namespace Corvane::Tasks

namespace Corvane::Tasks::Parameter {

using Model::Definitions::TaskParameterDefinition;

class ITaskParameter
{
public:
    virtual ~ITaskParameter() = default;
    virtual const std::string& Name() const = 0;
    virtual const Tasks::Value& Value() const = 0;
    virtual void SetValue(Tasks::Value value) = 0;
    virtual const TaskParameterDefinition* Definition() const = 0;
};

class TaskParameter : public IResetable, public ITaskParameter
{
public:
    explicit TaskParameter(std::shared_ptr<const TaskParameterDefinition> definition);
    TaskParameter(std::string name, Tasks::Value value);

    static void Bind(Engine::Reflect::ClassBuilder<TaskParameter>& b);

    // Takes name, value, default and required flag from the definition again.
    void Setup();
    // The value becomes the default again.
    void Reset() override;

    const std::string& Name() const override { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const Tasks::Value& Value() const override { return value_; }
    void SetValue(Tasks::Value value) override;
    const TaskParameterDefinition* Definition() const override { return definition_.get(); }
    const Tasks::Value& Default() const { return default_; }
    bool Required() const { return required_; }
    void SetRequired(bool required) { required_ = required; }

    // True while the value is the default itself: nothing was written since the last reset,
    // or only an empty value over an empty default.
    bool HoldsDefault() const { return holdsDefault_; }

    std::string ToString() const;

private:
    std::shared_ptr<const TaskParameterDefinition> definition_;
    std::string name_;
    Tasks::Value value_;
    Tasks::Value default_;
    bool required_ = false;
    bool holdsDefault_ = true;
};

using TaskParameterPtr = std::shared_ptr<TaskParameter>;

// A task's parameters by name, in the order they were added.
class TaskParameterList : public IResetable
{
public:
    using ParameterMap = OrderedMap<TaskParameterPtr>;

    TaskParameterList() : parameters_(std::make_shared<ParameterMap>()) {}
    // Wraps the given map itself, not a copy: changes through either are seen by both.
    explicit TaskParameterList(std::shared_ptr<ParameterMap> parameters)
        : parameters_(parameters ? std::move(parameters) : std::make_shared<ParameterMap>())
    {}

    TaskParameterList(const TaskParameterList&) = delete;
    TaskParameterList& operator=(const TaskParameterList&) = delete;

    const ParameterMap& Parameters() const { return *parameters_; }
    const std::shared_ptr<ParameterMap>& SharedParameters() const { return parameters_; }
    // A name already present is an ArgumentException.
    void AddParameter(TaskParameterPtr parameter);
    // An absent name is a KeyNotFoundException.
    TaskParameter& GetParameter(const std::string& name) const;
    TaskParameterPtr FindParameter(const std::string& name) const;
    bool HasParameter(const std::string& name) const { return parameters_->Contains(name); }

    // The value as T; T{} when absent; an InvalidCastException-like error when of another kind.
    template <typename T> T GetParameterValue(const std::string& name) const
    {
        const auto* p = parameters_->Find(name);
        if (!p) {
            return T{};
        }
        return ValueAs<T>((*p)->Value());
    }
    template <typename T> T TryGetParameterValue(const std::string& name, T defaultValue) const
    {
        if (!parameters_->Contains(name)) {
            return defaultValue;
        }
        return GetParameterValue<T>(name);
    }

    void Reset() override;
    std::string ToString() const;

private:
    std::shared_ptr<ParameterMap> parameters_;
};

// A subtask's view of a task parameter or of a private constant, under the argument's name.
class TaskParameterRef : public ITaskParameter
{
public:
    TaskParameterRef(std::string name, TaskParameterPtr reference)
        : name_(std::move(name)), reference_(std::move(reference))
    {}

    static void Bind(Engine::Reflect::ClassBuilder<TaskParameterRef>& b);

    const std::string& Name() const override { return name_; }
    const Tasks::Value& Value() const override { return reference_->Value(); }
    void SetValue(Tasks::Value value) override { reference_->SetValue(std::move(value)); }
    const TaskParameterDefinition* Definition() const override { return reference_->Definition(); }
    const TaskParameterPtr& Reference() const { return reference_; }

private:
    std::string name_;
    TaskParameterPtr reference_;
};

using ITaskParameterPtr = std::shared_ptr<ITaskParameter>;
// The arguments a subtask is built with, by argument name.
using SubTaskParameters = OrderedMap<ITaskParameterPtr>;

// The arguments as the record a registered class's CreateWithParams takes: each view as an object value.
ValueMap ToValueMap(const SubTaskParameters& parameters);
// The record back as arguments: parameter objects are taken as they are, any other value becomes a
// plain parameter of that name holding it.
SubTaskParameters SubTaskParametersFrom(const ValueMap& record);

} // namespace Corvane::Tasks::Parameter
