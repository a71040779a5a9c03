/*
 * Decides a device condition by comparing each minimum that is given with the matching figure of
 * the device; the first shortfall fails it, and the context is not used.
 */
#include "tasks/engine/locks/DeviceUnlockChecker.h"

namespace Corvane::Locks {

bool DeviceUnlockChecker::CheckCondition(const DeviceUnlockDefinition& definition, IOperationContext*)
{
    const bool any = definition.SystemMemory || definition.GraphicsMemory || definition.MaxTextureSize ||
                     definition.ProcessorCount || definition.ProcessorFrequency;
    // With no minimum given the condition holds, and the source is not called.
    if (!any) {
        return true;
    }
    const DeviceCapabilities caps = source_ ? source_() : DeviceCapabilities::Current();
    const std::pair<const std::optional<std::int32_t>&, std::int32_t> checks[] = {
        {definition.SystemMemory, caps.SystemMemory},
        {definition.GraphicsMemory, caps.GraphicsMemory},
        {definition.MaxTextureSize, caps.MaxTextureSize},
        {definition.ProcessorCount, caps.ProcessorCount},
        {definition.ProcessorFrequency, caps.ProcessorFrequency},
    };
    for (const auto& [minimum, actual] : checks) {
        // Equal is enough: a minimum of 4 processors passes with 4 and fails with 2.
        if (minimum && actual < *minimum) {
            return false;
        }
    }
    return true;
}

} // namespace Corvane::Locks
