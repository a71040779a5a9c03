#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "tasks/engine/locks/Lock.h"

namespace Corvane::TaskTriggers {

// One trigger: the configured task it starts, when, and how often.
class TaskTriggerDefinition
{
public:
    explicit TaskTriggerDefinition(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& TaskName() const { return taskName_; }
    void SetTaskName(std::string taskName) { taskName_ = std::move(taskName); }
    // Higher runs first.
    std::int32_t Priority() const { return priority_; }
    void SetPriority(std::int32_t priority) { priority_ = priority; }
    // True for an ordinary trigger, false for an instant message.
    bool Ignorable() const { return ignorable_; }
    void SetIgnorable(bool ignorable) { ignorable_ = ignorable; }
    // Not available any more once it has run.
    bool OnlyOnce() const { return onlyOnce_; }
    void SetOnlyOnce(bool onlyOnce) { onlyOnce_ = onlyOnce; }
    // Null: always open.
    const Locks::LockPtr& Lock() const { return lock_; }
    void SetLock(Locks::LockPtr lock) { lock_ = std::move(lock); }

    std::string ToString() const;

private:
    std::string name_;
    std::string taskName_;
    std::int32_t priority_ = 0;
    bool ignorable_ = false;
    bool onlyOnce_ = false;
    Locks::LockPtr lock_;
};

using TaskTriggerDefinitionPtr = std::shared_ptr<TaskTriggerDefinition>;

} // namespace Corvane::TaskTriggers
