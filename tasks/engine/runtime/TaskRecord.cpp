/*
 * Fills the record's field map from a list of pairs or through Set, which returns the record for
 * chaining.
 */
#include "tasks/engine/runtime/TaskRecord.h"

namespace Corvane::Tasks {

TaskRecord::TaskRecord(std::initializer_list<std::pair<std::string, Value>> fields)
{
    for (const auto& [name, value] : fields) {
        fields_.Set(name, value);
    }
}

TaskRecord& TaskRecord::Set(const std::string& name, Value value)
{
    fields_.Set(name, std::move(value));
    return *this;
}

} // namespace Corvane::Tasks
