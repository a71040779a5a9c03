/*
 * Holds the screen's size, density and sleep time-out in one static record that the setters change
 * and the getters read.
 */
#include "engine/input/Screen.h"

#include <cmath>

namespace Engine {

namespace {
struct ScreenState
{
    int width = 1080;
    int height = 1920;
    float dpi = 320;
    int sleepTimeout = Screen::SystemSetting;
};
ScreenState& S()
{
    static ScreenState s;
    return s;
}
} // namespace

int Screen::width()
{
    return S().width;
}
int Screen::height()
{
    return S().height;
}
void Screen::SetResolution(int width, int height)
{
    // One bad side refuses the whole call, so width and height change together or not at all.
    if (width < 1 || height < 1)
        return;
    S().width = width;
    S().height = height;
}
float Screen::dpi()
{
    return S().dpi;
}
void Screen::SetDpi(float dpi)
{
    // NaN, infinite, zero and negative values all become 0, the mark for an unknown density.
    S().dpi = std::isfinite(dpi) && dpi > 0 ? dpi : 0;
}
int Screen::sleepTimeout()
{
    return S().sleepTimeout;
}
void Screen::SetSleepTimeout(int timeout)
{
    S().sleepTimeout = timeout;
}
void Screen::Reset()
{
    // The sleep time-out goes back to SystemSetting as well.
    S() = ScreenState{};
}

} // namespace Engine
