/*
 * Carries the minimums of a device condition as plain data, which DeviceUnlockChecker compares
 * with the figures in DeviceCapabilities.
 */
#pragma once
#include <cstdint>
#include <optional>

#include "tasks/engine/locks/IUnlockDefinition.h"

namespace Corvane::Locks {

// Minimum device capabilities; an absent value is not tested.
class DeviceUnlockDefinition : public IUnlockDefinition
{
public:
    static constexpr const char* ConditionName = "device";

    DeviceUnlockDefinition() = default;
    // All five parameters have one type, so a swapped pair still compiles: callers must keep this
    // order.
    DeviceUnlockDefinition(std::optional<std::int32_t> systemMemory, std::optional<std::int32_t> graphicsMemory,
                           std::optional<std::int32_t> maxTextureSize, std::optional<std::int32_t> processorCount,
                           std::optional<std::int32_t> processorFrequency)
        : SystemMemory(systemMemory), GraphicsMemory(graphicsMemory), MaxTextureSize(maxTextureSize),
          ProcessorCount(processorCount), ProcessorFrequency(processorFrequency)
    {}

    std::string Name() const override { return ConditionName; }
    std::string ParamsStr() const override;

    // In megabytes, the unit of DeviceCapabilities; GraphicsMemory likewise.
    std::optional<std::int32_t> SystemMemory;
    std::optional<std::int32_t> GraphicsMemory;
    std::optional<std::int32_t> MaxTextureSize;
    std::optional<std::int32_t> ProcessorCount;
    // In megahertz. A device whose frequency cannot be read reports 0, so any minimum above 0
    // fails there.
    std::optional<std::int32_t> ProcessorFrequency;
};

} // namespace Corvane::Locks
