/*
 * Keeps the values a task runs with: each parameter has a default and a current value, and a reset
 * puts a fresh copy of the default back. Lists and dictionaries are copied in depth on setup and
 * reset, while SetValue stores what it is given as it is. The two functions at the end carry
 * subtask arguments into a generic value map and back, passing parameter objects by pointer so
 * that writes through them still reach the task's own parameter.
 */
#include "tasks/engine/runtime/TaskParameter.h"

#include "engine/reflect/Registry.h"
#include "tasks/engine/runtime/TaskErrors.h"

namespace Corvane::Tasks::Parameter {

void TaskParameter::Bind(Engine::Reflect::ClassBuilder<TaskParameter>& b)
{
    b.Implements<IResetable>();
    b.Implements<ITaskParameter>();
}

// No reset interface here: a reference holds no value of its own and passes reads and writes to
// the parameter behind it.
void TaskParameterRef::Bind(Engine::Reflect::ClassBuilder<TaskParameterRef>& b)
{
    b.Implements<ITaskParameter>();
}

namespace {
std::string TextOrNull(const Tasks::Value& v)
{
    return v.IsAbsent() ? "null" : v.ToString();
}

// Lists and dictionaries are shared between the values holding them: a run starts from its own copy
// of a default, so that changing one in place leaves the definition and later runs alone.
Engine::Reflect::Value Detached(const Engine::Reflect::Value& v)
{
    using Engine::Reflect::Value;
    // Copies in depth: for [1, [2, 3]] both the outer and the inner list are new. The element type
    // is carried over. A container must not contain itself, or the recursion would not end.
    if (const auto* list = v.AsList()) {
        auto copy = std::make_shared<Engine::Reflect::ListValue>();
        copy->type = list->type;
        copy->items.reserve(list->items.size());
        for (const auto& item : list->items) {
            copy->items.push_back(Detached(item));
        }
        return Value(Value::List(std::move(copy)));
    }
    if (const auto* dict = v.AsDictionary()) {
        auto copy = std::make_shared<Engine::Reflect::DictValue>();
        copy->type = dict->type;
        for (const auto& [key, item] : dict->entries) {
            copy->entries.emplace_back(key, Detached(item));
        }
        return Value(Value::Dict(std::move(copy)));
    }
    // Anything else, objects included, is passed on without a deep copy.
    return v;
}
} // namespace

TaskParameter::TaskParameter(std::shared_ptr<const TaskParameterDefinition> definition)
    : definition_(std::move(definition))
{
    Setup();
}

// Members are initialised in declaration order, value_ before default_, so the copy is made before
// the argument is moved away. Swapping the two fields in the class would break this.
TaskParameter::TaskParameter(std::string name, Tasks::Value value)
    : name_(std::move(name)), value_(Detached(value)), default_(std::move(value))
{}

void TaskParameter::Setup()
{
    // A parameter built from a name and a value has no definition and keeps what it has.
    if (!definition_) {
        return;
    }
    name_ = definition_->Name();
    default_ = definition_->GetValue();
    value_ = Detached(default_);
    required_ = definition_->Required();
    holdsDefault_ = true;
}

void TaskParameter::Reset()
{
    // Name and required flag are left alone, so a change made by SetRequired survives a reset,
    // though not a new Setup.
    value_ = Detached(default_);
    holdsDefault_ = true;
}

// Values are not compared: writing 5 over a default of 5 clears the flag, and so does an empty
// value over 5.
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
    // Copied before the pointer is moved into the map, as the error text below still needs it. The
    // parameter must not be null.
    const std::string name = parameter->Name();
    if (!parameters_->TryAdd(name, std::move(parameter))) {
        throw ArgumentException("An item with the same key has already been added. Key: " + name);
    }
}

TaskParameter& TaskParameterList::GetParameter(const std::string& name) const
{
    const auto* p = parameters_->Find(name);
    if (!p) {
        throw KeyNotFoundException("The given key '" + name + "' was not present in the dictionary.");
    }
    return **p;
}

// Gives null for an absent name, where GetParameter throws.
TaskParameterPtr TaskParameterList::FindParameter(const std::string& name) const
{
    const auto* p = parameters_->Find(name);
    return p ? *p : nullptr;
}

void TaskParameterList::Reset()
{
    for (auto& [name, p] : *parameters_) {
        p->Reset();
    }
}

std::string TaskParameterList::ToString() const
{
    std::string out = "[TaskParameterList: {";
    bool first = true;
    for (const auto& [name, p] : *parameters_) {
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
        // Wraps the view itself, not its current value, so the receiver can also write through it.
        record.Set(name, Value::From(view));
    }
    return record;
}

SubTaskParameters SubTaskParametersFrom(const ValueMap& record)
{
    SubTaskParameters parameters;
    for (const auto& [name, value] : record) {
        ITaskParameterPtr view;
        // Plain values skip the cast and its exception. A parameter object is stored under the
        // record's key but keeps its own Name, even if the two differ.
        if (value.AsObject()) {
            try {
                view = value.As<ITaskParameterPtr>();
            } catch (const Engine::Reflect::ReflectError&) {
                // Another object: held as a plain value below.
            }
        }
        if (!view) {
            // A field "duration" of 0.5 becomes a parameter whose value and default are both 0.5.
            view = std::make_shared<TaskParameter>(name, value);
        }
        parameters.Set(name, std::move(view));
    }
    return parameters;
}

} // namespace Corvane::Tasks::Parameter
