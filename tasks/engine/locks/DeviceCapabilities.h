#pragma once
// What the device offers, as the device condition compares it: memory in megabytes, frequency in megahertz.
#include <cstdint>

namespace Corvane::Locks {

struct DeviceCapabilities
{
    std::int32_t SystemMemory = 0;
    std::int32_t GraphicsMemory = 0;
    std::int32_t MaxTextureSize = 0;
    std::int32_t ProcessorCount = 0;
    std::int32_t ProcessorFrequency = 0;

    // This machine: system memory from the engine, processors from the operating system; the headless
    // renderer reports 1024 MB of graphics memory and textures up to 8192 pixels. A frequency that cannot
    // be read is 0.
    static DeviceCapabilities Current();
};

} // namespace Corvane::Locks
