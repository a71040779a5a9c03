#pragma once
// The device screen: size in pixels, density, sleep time-out. Settable (tests, the windowed front end).
namespace Engine {

class Screen
{
public:
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;

    static int width();
    static int height();
    // Sizes below 1 are refused.
    static void SetResolution(int width, int height);
    // Dots per inch; 0 when the device does not report it.
    static float dpi();
    static void SetDpi(float dpi);
    static int sleepTimeout();
    static void SetSleepTimeout(int timeout);
    // Back to 1080 x 1920 at 320 dpi.
    static void Reset();
};

} // namespace Engine
