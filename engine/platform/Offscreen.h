#pragma once
// Real pictures without a display: an EGL surfaceless context (Mesa) with the OpenGL backend drawing
// cameras, render textures and the screen image offscreen.
#include <string>

namespace Engine {

class Offscreen
{
public:
    // Makes the context current (once per process; kept for later starts) and installs the OpenGL
    // backend. False, with the reason, when no OpenGL 3.3 context can be made.
    static bool Start(std::string* why = nullptr);
    // Back to the headless backend (the context stays for the next start).
    static void Stop();
    static bool running();
    // The renderer and version of the context, once started.
    static std::string deviceName();
};

} // namespace Engine
