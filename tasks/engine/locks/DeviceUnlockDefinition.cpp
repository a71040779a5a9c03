/*
 * Renders the five minimums of a device condition as one line of text, in a fixed order.
 */
#include "tasks/engine/locks/DeviceUnlockDefinition.h"

#include "engine/core/Format.h"

namespace Corvane::Locks {

namespace {
// An absent minimum becomes empty text, which keeps it distinct from a minimum of 0.
std::string Text(const std::optional<std::int32_t>& v)
{
    return v ? std::to_string(*v) : std::string();
}
} // namespace

std::string DeviceUnlockDefinition::ParamsStr() const
{
    return Engine::Format("SystemMemory {0} - GraphicsMemory {1} - MaxTextureSize {2} - ProcessorCount {3} - "
                          "ProcessorFrequency {4}",
                          Text(SystemMemory), Text(GraphicsMemory), Text(MaxTextureSize), Text(ProcessorCount),
                          Text(ProcessorFrequency));
}

} // namespace Corvane::Locks
