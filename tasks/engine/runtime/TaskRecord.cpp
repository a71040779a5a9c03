#include "tasks/engine/runtime/TaskRecord.h"

namespace Corvane::Tasks {

TaskRecord& TaskRecord::Set(const std::string& name, Value value)
{
    for (auto& [n, v] : fields_) {
        if (n == name) {
            v = std::move(value);
            return *this;
        }
    }
    fields_.emplace_back(name, std::move(value));
    return *this;
}

const Value* TaskRecord::Find(const std::string& name) const
{
    // The last field of a name wins, as a later property would.
    for (auto it = fields_.rbegin(); it != fields_.rend(); ++it) {
        if (it->first == name) {
            return &it->second;
        }
    }
    return nullptr;
}

} // namespace Corvane::Tasks
