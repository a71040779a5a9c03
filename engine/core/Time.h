#pragma once
// Frame clocks. The real-time clock can be replaced (tests drive it by hand).
#include <functional>

namespace Engine {

class Time
{
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float step);
    static float fixedTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static int frameCount();
    // Seconds since start-up on the real-time clock; runs on while paused or scaled.
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();

    // Replaces the real-time clock; without one, it advances by each frame's dt.
    static void SetRealtimeSource(std::function<double()> source);
    // Moves the built-in real-time clock on (no effect with a custom source).
    static void AdvanceRealtime(double seconds);

    // Engine use.
    static void BeginFrame(float dt);
    static void BeginFixedStep();
    static void EndFixedStep();
    static bool inFixedTimeStep();
    static void Reset();
};

} // namespace Engine
