#pragma once
// The values a caller hands to a task by name: {{"enable", true}, {"duration", 0.5f}}.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "tasks/engine/runtime/TaskValue.h"

namespace Corvane::Tasks {

class TaskRecord
{
public:
    TaskRecord() = default;
    TaskRecord(std::initializer_list<std::pair<std::string, Value>> fields) : fields_(fields) {}

    // Adds or replaces a field; an empty value is a field all the same.
    TaskRecord& Set(const std::string& name, Value value);
    // The field's value, or null when the record has no field of that name.
    const Value* Find(const std::string& name) const;
    const std::vector<std::pair<std::string, Value>>& Fields() const { return fields_; }

private:
    std::vector<std::pair<std::string, Value>> fields_;
};

} // namespace Corvane::Tasks
