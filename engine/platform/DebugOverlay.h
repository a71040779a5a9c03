#pragma once
// The immediate-mode debug overlay (Dear ImGui), drawn last over the screen image. Off unless enabled;
// drawers (the cheat overlay, the version label) add their windows each frame while it is on.
#include <functional>
#include <string>

#include "engine/core/Event.h"

union SDL_Event;
struct SDL_Window;

namespace Engine {

class DebugOverlay
{
public:
    static bool enabled();
    static void SetEnabled(bool enabled);
    // Called between the overlay's frame start and end, where ImGui calls may be made.
    static EventToken AddDrawer(std::function<void()> drawer);
    static void RemoveDrawer(EventToken token);

    // Engine-internal (the front end): start with or without a window, feed events, draw, stop.
    static void Start(SDL_Window* window, void* glContext);
    static bool ProcessEvent(const SDL_Event& event);
    static void Draw(int width, int height, float dt);
    static void Stop();
    // The frame statistics window (frame time, draw calls, device), a drawer of its own.
    static void DrawStatistics();
};

} // namespace Engine
