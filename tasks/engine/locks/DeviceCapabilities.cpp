/*
 * Builds the description of the running machine that device conditions are compared with. Memory
 * comes from the engine, the two graphics figures are fixed, and the processor count comes from
 * the standard library. The frequency is read from Linux system files, first the cpufreq entry of
 * cpu0, then /proc/cpuinfo.
 */
#include "tasks/engine/locks/DeviceCapabilities.h"

#include <fstream>
#include <string>
#include <thread>

#include "engine/render/SystemInfo.h"

namespace Corvane::Locks {

namespace {

constexpr std::int32_t HeadlessGraphicsMemory = 1024;
constexpr std::int32_t HeadlessMaxTextureSize = 8192;

// The highest frequency of the first processor, in megahertz; 0 when the system does not say.
std::int32_t ReadProcessorFrequency()
{
    std::ifstream max("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    long long khz = 0;
    if (max >> khz && khz > 0) {
        // The file gives kilohertz: 3600000 becomes 3600.
        return static_cast<std::int32_t>(khz / 1000);
    }
    std::ifstream info("/proc/cpuinfo");
    std::string line;
    while (std::getline(info, line)) {
        if (line.rfind("cpu MHz", 0) != 0) {
            continue;
        }
        auto colon = line.find(':');
        if (colon == std::string::npos) {
            break;
        }
        try {
            double mhz = std::stod(line.substr(colon + 1));
            // The bounds keep the cast within 32 bits; a NaN fails them too.
            if (mhz > 0 && mhz < 1e6) {
                return static_cast<std::int32_t>(mhz);
            }
        } catch (const std::exception&) {
        }
        // Only the first such line is tried; if its number is unusable, the result is 0.
        break;
    }
    return 0;
}

} // namespace

DeviceCapabilities DeviceCapabilities::Current()
{
    DeviceCapabilities caps;
    caps.SystemMemory = Engine::SystemInfo::systemMemorySize();
    caps.GraphicsMemory = HeadlessGraphicsMemory;
    caps.MaxTextureSize = HeadlessMaxTextureSize;
    unsigned processors = std::thread::hardware_concurrency();
    // hardware_concurrency returns 0 when the count is unknown; one processor is assumed then.
    caps.ProcessorCount = processors == 0 ? 1 : static_cast<std::int32_t>(processors);
    // Read on the first call only and reused for the rest of the process.
    static const std::int32_t frequency = ReadProcessorFrequency();
    caps.ProcessorFrequency = frequency;
    return caps;
}

} // namespace Corvane::Locks
