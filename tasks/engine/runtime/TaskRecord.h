#pragma once
// The values a caller hands to a task by name: {{"enable", true}, {"duration", 0.5f}, {"status", status}}.
#include <initializer_list>
#include <string>
#include <utility>

#include "tasks/engine/runtime/TaskValue.h"

namespace Corvane::Tasks {

// An ordered name-to-value record; a repeated name replaces the earlier value in its place.
class TaskRecord
{
public:
    TaskRecord() = default;
    TaskRecord(std::initializer_list<std::pair<std::string, Value>> fields);
    TaskRecord(ValueMap fields) : fields_(std::move(fields)) {}

    // Adds or replaces a field; an empty value is a field all the same.
    TaskRecord& Set(const std::string& name, Value value);
    // The field's value, or null when the record has no field of that name.
    const Engine::Reflect::Value* Find(const std::string& name) const { return fields_.Find(name); }
    const ValueMap& Fields() const { return fields_; }

private:
    ValueMap fields_;
};

} // namespace Corvane::Tasks
