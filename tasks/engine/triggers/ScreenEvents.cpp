/*
 * Builds the shared ScreenEvents on the first call and returns the same one afterwards.
 */
#include "tasks/engine/triggers/ScreenEvents.h"

namespace Corvane::TaskTriggers {

const std::shared_ptr<ScreenEvents>& ScreenEvents::Instance()
{
    static const std::shared_ptr<ScreenEvents> instance = std::make_shared<ScreenEvents>();
    return instance;
}

} // namespace Corvane::TaskTriggers
