/*
 * Runs Dear ImGui over the finished picture, with or without an SDL window. Start creates the
 * ImGui context, ProcessEvent feeds it input, Draw runs one frame around the registered drawers,
 * and Stop tears it down. All of them share one state object, whose started flag turns calls
 * before Start or after Stop into no-ops.
 */
#include "engine/platform/DebugOverlay.h"

#include <epoxy/gl.h>

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"

namespace Engine {

namespace {

struct OverlayState
{
    bool enabled = false;
    bool started = false;
    bool sdl = false;
    Event<> drawers;
};

// Allocated once and never freed, so it can still be used while statics are being destroyed at
// exit.
OverlayState& S()
{
    static auto* s = new OverlayState();
    return *s;
}

} // namespace

bool DebugOverlay::enabled()
{
    return S().enabled;
}

void DebugOverlay::SetEnabled(bool enabled)
{
    S().enabled = enabled;
}

EventToken DebugOverlay::AddDrawer(std::function<void()> drawer)
{
    return S().drawers.Add(std::move(drawer));
}

void DebugOverlay::RemoveDrawer(EventToken token)
{
    S().drawers.Remove(token);
}

void DebugOverlay::Start(SDL_Window* window, void* glContext)
{
    if (S().started)
        return;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    // A null name stops ImGui from saving window positions to a file.
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::StyleColorsDark();
    // Without a window there is no SDL backend: the overlay is drawn but takes no input.
    if (window)
        S().sdl = ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    S().started = true;
}

bool DebugOverlay::ProcessEvent(const SDL_Event& event)
{
    if (!S().started || !S().enabled || !S().sdl)
        return false;
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    bool mouse = event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEBUTTONDOWN ||
                 event.type == SDL_MOUSEBUTTONUP || event.type == SDL_MOUSEWHEEL;
    bool keys = event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_TEXTINPUT;
    // True tells the caller to keep the event from the game, which happens only while ImGui wants
    // that kind of input. Other event types always pass on.
    return (mouse && io.WantCaptureMouse) || (keys && io.WantCaptureKeyboard);
}

void DebugOverlay::Draw(int width, int height, float dt)
{
    if (!S().started || !S().enabled)
        return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    if (S().sdl)
        ImGui_ImplSDL2_NewFrame();
    // The screen image may differ from the window in size (high density, --size).
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    // ImGui needs a positive time step, so a zero one, as in a paused or first frame, becomes 1/60
    // second.
    io.DeltaTime = dt > 0 ? dt : 1.0f / 60.0f;
    ImGui::NewFrame();
    // Drawers may make ImGui calls only here, between NewFrame and Render.
    S().drawers.Invoke();
    ImGui::Render();
    glViewport(0, 0, width, height);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DebugOverlay::Stop()
{
    if (!S().started)
        return;
    // The backends must shut down before the context that holds their data; the OpenGL one also
    // needs its GL context still current.
    ImGui_ImplOpenGL3_Shutdown();
    if (S().sdl)
        ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    S().started = false;
    S().sdl = false;
}

void DebugOverlay::DrawStatistics()
{
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::Begin("Engine", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings);
    float dt = Time::unscaledDeltaTime();
    ImGui::Text("frame %d", Time::frameCount());
    ImGui::Text("%.2f ms  (%.0f fps)", dt * 1000.0f, dt > 0 ? 1.0f / dt : 0.0f);
    if (RenderBackend* b = RenderSystem::Get().backend())
        ImGui::Text("%s: %d draw calls", b->name(), b->drawCalls());
    ImGui::Text("version %s", Application::version().c_str());
    ImGui::End();
}

} // namespace Engine
