/*
 * Keeps the frame, fixed-step and real-time clocks in one shared Clocks value. BeginFrame moves
 * the scaled and unscaled clocks on, and BeginFixedStep and EndFixedStep bracket a step during
 * which deltaTime and time report fixed values.
 */
#include "engine/core/Time.h"

namespace Engine {

namespace {
struct Clocks
{
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float time = 0;
    float unscaledTime = 0;
    float fixedDeltaTime = 0.02f;
    float fixedTime = 0;
    float timeScale = 1;
    int frameCount = 0;
    double realtime = 0;
    bool inFixed = false;
    float savedDelta = 0;
    std::function<double()> source;
};
Clocks& C()
{
    static Clocks c;
    return c;
}
} // namespace

float Time::deltaTime()
{
    return C().deltaTime;
}
float Time::unscaledDeltaTime()
{
    return C().unscaledDeltaTime;
}
float Time::time()
{
    return C().inFixed ? C().fixedTime : C().time;
}
float Time::unscaledTime()
{
    return C().unscaledTime;
}
float Time::fixedDeltaTime()
{
    return C().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float step)
{
    // Zero, negative and NaN steps fall back to 0.02.
    C().fixedDeltaTime = step > 0 ? step : 0.02f;
}
float Time::fixedTime()
{
    return C().fixedTime;
}
float Time::timeScale()
{
    return C().timeScale;
}
void Time::SetTimeScale(float scale)
{
    // A negative scale becomes 0, so scaled time can stop but not run backwards.
    C().timeScale = scale < 0 ? 0 : scale;
}
int Time::frameCount()
{
    return C().frameCount;
}
float Time::realtimeSinceStartup()
{
    return static_cast<float>(realtimeSinceStartupAsDouble());
}
double Time::realtimeSinceStartupAsDouble()
{
    return C().source ? C().source() : C().realtime;
}
void Time::SetRealtimeSource(std::function<double()> source)
{
    C().source = std::move(source);
}
void Time::AdvanceRealtime(double seconds)
{
    C().realtime += seconds;
}
bool Time::inFixedTimeStep()
{
    return C().inFixed;
}

void Time::BeginFrame(float dt)
{
    Clocks& c = C();
    if (dt < 0)
        dt = 0;
    c.frameCount++;
    c.unscaledDeltaTime = dt;
    // With dt 0.1 and timeScale 0.5, deltaTime is 0.05 and time moves by 0.05, while unscaledTime
    // and realtime move by 0.1.
    c.deltaTime = dt * c.timeScale;
    c.time += c.deltaTime;
    c.unscaledTime += dt;
    c.realtime += dt;
}

void Time::BeginFixedStep()
{
    Clocks& c = C();
    c.inFixed = true;
    // Steps must not nest: a second begin would save the fixed step over the frame's own delta,
    // and EndFixedStep would restore the wrong value.
    c.savedDelta = c.deltaTime;
    c.deltaTime = c.fixedDeltaTime;
    // Advanced before the step's code runs, so time() inside it reports the end of the step.
    c.fixedTime += c.fixedDeltaTime;
}

void Time::EndFixedStep()
{
    Clocks& c = C();
    c.inFixed = false;
    c.deltaTime = c.savedDelta;
}

void Time::Reset()
{
    auto source = std::move(C().source);
    C() = Clocks{};
    (void)source; // a custom clock does not survive a reset
}

} // namespace Engine
