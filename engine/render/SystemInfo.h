#pragma once
// Facts of the device (settable for tests).
#include <string>

namespace Engine {

class SystemInfo
{
public:
    // "OpenGL 3.3 (headless)" unless set.
    static std::string graphicsDeviceVersion();
    static void SetGraphicsDeviceVersion(const std::string& version);
    static std::string deviceModel();
    static int systemMemorySize();
};

} // namespace Engine
