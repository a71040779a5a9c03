/*
 * Keeps one table from name to flag, which the constructor adds to and the destructor removes
 * from, so a flag can be found by name for as long as it lives. The predefined flags are built on
 * first use, which is why the lookups build them before they read the table.
 */
#include "tasks/engine/locks/OperationFlag.h"

#include <map>

#include "tasks/engine/runtime/TaskErrors.h"

namespace Corvane::Locks {

namespace {
std::map<std::string, const OperationFlag*>& Table()
{
    // A flag's constructor calls this before it finishes, so the table outlives the static flags
    // and their destructors can still use it.
    static std::map<std::string, const OperationFlag*> table;
    return table;
}
// The predefined flags enter the table before any lookup.
void EnsurePredefined()
{
    OperationFlag::PayBribe();
    OperationFlag::Overflow();
}
} // namespace

OperationFlag::OperationFlag(std::string name) : name_(std::move(name))
{
    if (!Table().emplace(name_, this).second) {
        throw Tasks::ArgumentException("An item with the same key has already been added. Key: " + name_);
    }
}

OperationFlag::~OperationFlag()
{
    auto it = Table().find(name_);
    // The entry is erased just when it points to this very object.
    if (it != Table().end() && it->second == this) {
        Table().erase(it);
    }
}

const OperationFlag* OperationFlag::GetByName(const char* name)
{
    return name ? GetByName(std::string(name)) : nullptr;
}

const OperationFlag* OperationFlag::GetByName(const std::string& name)
{
    EnsurePredefined();
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : it->second;
}

std::vector<const OperationFlag*> OperationFlag::Values()
{
    EnsurePredefined();
    std::vector<const OperationFlag*> out;
    for (const auto& [name, flag] : Table()) {
        // The map is sorted by name, so "igsl" comes before "replace_cost".
        out.push_back(flag);
    }
    return out;
}

const OperationFlag& OperationFlag::PayBribe()
{
    static const OperationFlag flag("replace_cost");
    return flag;
}

const OperationFlag& OperationFlag::Overflow()
{
    static const OperationFlag flag("igsl");
    return flag;
}

} // namespace Corvane::Locks
