#pragma once
#include <memory>

namespace Corvane::TaskTriggers {

// A trigger's run count changed; carries nothing.
class TaskTriggerIdRunsChangedEventArgs
{};

using TaskTriggerIdRunsChangedEventArgsPtr = std::shared_ptr<const TaskTriggerIdRunsChangedEventArgs>;

} // namespace Corvane::TaskTriggers
