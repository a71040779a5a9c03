/*
 * Reports fixed facts about the device, except the graphics version, which is one process-wide
 * string that starts with a default and can be replaced.
 */
#include "engine/render/SystemInfo.h"

namespace Engine {

namespace {
std::string& Version()
{
    static std::string v = "OpenGL 3.3 (headless)";
    return v;
}
} // namespace

std::string SystemInfo::graphicsDeviceVersion()
{
    return Version();
}
void SystemInfo::SetGraphicsDeviceVersion(const std::string& version)
{
    Version() = version;
}
std::string SystemInfo::deviceModel()
{
    return "PC";
}
int SystemInfo::systemMemorySize()
{
    return 4096;
}

} // namespace Engine
