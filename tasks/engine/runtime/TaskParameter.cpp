#include "tasks/engine/runtime/TaskParameter.h"

#include "engine/reflect/Registry.h"
#include "tasks/engine/runtime/TaskErrors.h"

namespace Corvane::Tasks::Parameter {

void TaskParameter::Bind(Engine::Reflect::ClassBuilder<TaskParameter>& b)
{
    b.Implements<IResetable>();
    b.Implements<ITaskParameter>();
}

void TaskParameterRef::Bind(Engine::Reflect::ClassBuilder<TaskParameterRef>& b)
{
    b.Implements<ITaskParameter>();
}

namespace {
std::string TextOrNull(const Tasks::Value& v)
{
    return v.IsAbsent() ? "null" : v.ToString();
}
} // namespace

TaskParameter::TaskParameter(std::shared_ptr<const TaskParameterDefinition> definition)
    : definition_(std::move(definition))
{
    Setup();
}

TaskParameter::TaskParameter(std::string name, Tasks::Value value)
    : name_(std::move(name)), value_(value), default_(std::move(value))
{}

void TaskParameter::Setup()
{
    if (!definition_) {
        return;
    }
    name_ = definition_->Name();
    value_ = definition_->GetValue();
    default_ = definition_->GetValue();
    required_ = definition_->Required();
    holdsDefault_ = true;
}

void TaskParameter::Reset()
{
    value_ = default_;
    holdsDefault_ = true;
}

void TaskParameter::SetValue(Tasks::Value value)
{
    // An empty value over an empty default is still "not given".
    holdsDefault_ = value.IsAbsent() && default_.IsAbsent();
    value_ = std::move(value);
}

std::string TaskParameter::ToString() const
{
    return "[TaskParameter: Value=" + TextOrNull(value_) + ", Name=" + name_ +
           ", Required=" + (required_ ? "True" : "False") + ", Default=" + TextOrNull(default_) + "]";
}

void TaskParameterList::AddParameter(TaskParameterPtr parameter)
{
    const std::string name = parameter->Name();
    if (!parameters_.TryAdd(name, std::move(parameter))) {
        throw ArgumentException("An item with the same key has already been added. Key: " + name);
    }
}

TaskParameter& TaskParameterList::GetParameter(const std::string& name) const
{
    const auto* p = parameters_.Find(name);
    if (!p) {
        throw KeyNotFoundException("The given key '" + name + "' was not present in the dictionary.");
    }
    return **p;
}

TaskParameterPtr TaskParameterList::FindParameter(const std::string& name) const
{
    const auto* p = parameters_.Find(name);
    return p ? *p : nullptr;
}

void TaskParameterList::Reset()
{
    for (auto& [name, p] : parameters_) {
        p->Reset();
    }
}

std::string TaskParameterList::ToString() const
{
    std::string out = "[TaskParameterList: {";
    bool first = true;
    for (const auto& [name, p] : parameters_) {
        if (!first) {
            out += ", ";
        }
        first = false;
        out += name + "=" + p->ToString();
    }
    return out + "}]";
}

ValueMap ToValueMap(const SubTaskParameters& parameters)
{
    ValueMap record;
    for (const auto& [name, view] : parameters) {
        record.Set(name, Value::From(view));
    }
    return record;
}

SubTaskParameters SubTaskParametersFrom(const ValueMap& record)
{
    SubTaskParameters parameters;
    for (const auto& [name, value] : record) {
        ITaskParameterPtr view;
        if (value.AsObject()) {
            try {
                view = value.As<ITaskParameterPtr>();
            } catch (const Engine::Reflect::ReflectError&) {
                // Another object: held as a plain value below.
            }
        }
        if (!view) {
            view = std::make_shared<TaskParameter>(name, value);
        }
        parameters.Set(name, std::move(view));
    }
    return parameters;
}

} // namespace Corvane::Tasks::Parameter
