#pragma once
#include <optional>
#include <string>
#include <type_traits>

#include "tasks/engine/runtime/TaskErrors.h"
#include "tasks/engine/runtime/TaskParameter.h"
#include "tasks/engine/runtime/ValueKinds.h"
#include "tasks/engine/subtasks/ISubTask.h"

namespace Corvane::Tasks {

namespace detail {
template <typename T> struct OptionalTraits
{
    using type = T;
    static constexpr bool value = false;
};
template <typename T> struct OptionalTraits<std::optional<T>>
{
    using type = T;
    static constexpr bool value = true;
};
// Converts the text form of a value to the kind named; throws what the converter throws.
Value MapText(const std::string& typeName, const std::string& text);
} // namespace detail

// Base of every leaf subtask: its arguments by name, with typed access.
class AbstractSubTask : public ISubTask
{
public:
    AbstractSubTask() = default;
    explicit AbstractSubTask(Parameter::SubTaskParameters parameters) : parameters_(std::move(parameters)) {}

    static void Bind(Engine::Reflect::ClassBuilder<AbstractSubTask>& b);

    TaskContainer* Owner() const override { return owner_; }
    void SetOwner(TaskContainer* owner) override { owner_ = owner; }
    bool AtOnce() const override { return false; }
    void Pause() override {}
    void Resume() override {}
    void Cancel() override {}
    void Skip() override {}

    // The class name task files use, from the C++ class ("Corvane::Tasks::X" reads "Corvane.Tasks.X").
    virtual std::string ClassName() const;
    // "[AbstractSubTask--> Name: " and the class name.
    std::string ToString() const;

    const Parameter::SubTaskParameters& Parameters() const { return parameters_; }
    bool HasParameters() const { return !parameters_.empty(); }
    bool HasParameterValue(const std::string& name) const { return parameters_.Contains(name); }

    // The raw value; errors for a missing name or an empty value.
    const Value& GetParameterValue(const std::string& name) const;

    // The value as T, converted from its text form when it is of another kind.
    template <typename T> T GetParameterValue(const std::string& name) const
    {
        const Value& v = RequireValue(name, "on Task");
        return Convert<T>(name, v);
    }

    // As GetParameterValue<T>, with the default for every failure.
    template <typename T> T TryGetParameterValue(const std::string& name, T defaultValue) const
    {
        const auto* p = parameters_.Find(name);
        if (!p || (*p)->Value().IsAbsent()) {
            return defaultValue;
        }
        try {
            return Convert<T>(name, (*p)->Value());
        } catch (const std::exception&) {
            return defaultValue;
        }
    }

    template <typename T> bool CheckType(const std::string& name) const
    {
        const auto* p = parameters_.Find(name);
        if (!p || (*p)->Value().IsAbsent()) {
            return false;
        }
        try {
            Convert<T>(name, (*p)->Value());
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }

    // Writes through the view; KeyNotFoundException for a missing name.
    void SetParameterValue(const std::string& name, Value value);
    bool TrySetParameterValue(const std::string& name, Value value);

protected:
    std::string OwnerText() const;

private:
    const Value& RequireValue(const std::string& name, const char* taskWord) const;
    [[noreturn]] void ThrowMismatch(const std::string& typeName, const Value& v, const std::string& name,
                                    const std::string& error) const;

    template <typename T> T Convert(const std::string& name, const Value& v) const
    {
        using Traits = detail::OptionalTraits<T>;
        using U = typename Traits::type;
        if constexpr (std::is_same_v<U, Value>) {
            return v;
        } else {
            // Already of kind U, or an object of a class registered as derived from it.
            if (auto direct = detail::ReadAs<U>(v)) {
                return std::move(*direct);
            }
            const std::string typeName = ValueKinds::NameOf<U>();
            Value mapped;
            try {
                mapped = detail::MapText(typeName, v.ToString());
            } catch (const std::exception& e) {
                ThrowMismatch(typeName, v, name, e.what());
            }
            if (auto converted = detail::ReadAs<U>(mapped)) {
                return std::move(*converted);
            }
            ThrowMismatch(typeName, v, name, "Specified cast is not valid.");
        }
    }

    Parameter::SubTaskParameters parameters_;
    TaskContainer* owner_ = nullptr;
};

} // namespace Corvane::Tasks
