/*
 * Connects the engine to the desktop: it opens an SDL window with OpenGL, or falls back to
 * offscreen drawing, or to no drawing at all. Start picks the mode, sets up the screen, font,
 * overlay and sound, and leaves a hook that pumps SDL events into Input each frame. Finish writes
 * the requested screenshot while the context still exists and then takes everything down; the
 * destructor repeats the teardown in case Finish was not called. Impl holds the window, the
 * context and the flags that tell which parts have to be undone.
 */
#include "engine/platform/FrontEnd.h"

#include <epoxy/gl.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unordered_map>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/log/Debug.h"
#include "engine/platform/DebugOverlay.h"
#include "engine/platform/Offscreen.h"
#include "engine/platform/SdlAudio.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SystemInfo.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GLRenderBackend.h"
#include "engine/ui/Font.h"

namespace Engine {

namespace {

// Without a density from the system, the screen stands for a phone whose longer side is six inches
// (1920 pixels: 320 dots per inch, the default phone's).
void SetStandInDensity()
{
    Screen::SetDpi(static_cast<float>(std::max(Screen::width(), Screen::height())) / 6.0f);
}

// The device lying flat, and shaken.
constexpr glm::vec3 RestingAcceleration{0.0f, 0.0f, -1.0f};
constexpr glm::vec3 ShakenAcceleration{0.0f, 0.0f, -3.0f};

// Letters, digits and function keys are mapped by their offset, so SDLK_c becomes KeyCode::A + 2.
// This needs both enumerations to list them without gaps. Any key that is neither in a range nor
// in the table gives None.
KeyCode ToKey(SDL_Keycode k)
{
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    // Both Enter keys act as Return, and the system's back key acts as Escape.
    static const std::unordered_map<SDL_Keycode, KeyCode> table = {
        {SDLK_BACKSPACE, KeyCode::Backspace}, {SDLK_TAB, KeyCode::Tab},           {SDLK_RETURN, KeyCode::Return},
        {SDLK_KP_ENTER, KeyCode::Return},     {SDLK_ESCAPE, KeyCode::Escape},     {SDLK_AC_BACK, KeyCode::Escape},
        {SDLK_SPACE, KeyCode::Space},         {SDLK_UP, KeyCode::UpArrow},        {SDLK_DOWN, KeyCode::DownArrow},
        {SDLK_LEFT, KeyCode::LeftArrow},      {SDLK_RIGHT, KeyCode::RightArrow},  {SDLK_LSHIFT, KeyCode::LeftShift},
        {SDLK_RSHIFT, KeyCode::RightShift},   {SDLK_LCTRL, KeyCode::LeftControl}, {SDLK_RCTRL, KeyCode::RightControl},
        {SDLK_LALT, KeyCode::LeftAlt},        {SDLK_RALT, KeyCode::RightAlt},
    };
    auto it = table.find(k);
    return it == table.end() ? KeyCode::None : it->second;
}

// A cheap check of the environment before SDL is started. It only shows that a display is named,
// not that it answers, so OpenWindow checks again which driver SDL chose. Empty variables count as
// unset.
bool DisplayPresent()
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0))
        return false;
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

} // namespace

struct FrontEnd::Impl
{
    FrontEndOptions options;
    Mode mode = Mode::Headless;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Zero means that no hook is registered; CloseWindow tests for it.
    EventToken inputHook = 0;
    EventToken statsDrawer = 0;
    bool overlayStarted = false;
    bool sdlVideo = false;

    // On failure this returns false with the reason in why and leaves whatever was already created
    // in place. The caller must then call CloseWindow, which undoes just the parts that exist.
    bool OpenWindow(std::string& why)
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            why = std::string("SDL cannot start its video: ") + SDL_GetError();
            return false;
        }
        // Set as soon as SDL is up, so that CloseWindow shuts the subsystems down even if a later
        // step fails.
        sdlVideo = true;
        // With no display server answering, SDL falls back to a driver that shows nothing: that is no window.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
            why = std::string("no display server answered (SDL's video driver is ") + (driver ? driver : "none") + ")";
            return false;
        }
        // The attributes apply to windows and contexts created afterwards, so they must be set
        // before SDL_CreateWindow.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        int w = options.width > 0 ? options.width : 540, h = options.height > 0 ? options.height : 960;
        window = SDL_CreateWindow("Voxel Islands", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window) {
            why = std::string("SDL cannot open a window: ") + SDL_GetError();
            return false;
        }
        context = SDL_GL_CreateContext(window);
        // The order matters: epoxy can read the version only from a current context. It reports
        // 3.3 as 33.
        if (!context || SDL_GL_MakeCurrent(window, context) != 0 || epoxy_gl_version() < 33) {
            why = std::string("no OpenGL 3.3 core context for the window: ") + SDL_GetError();
            return false;
        }
        // Vsync is a wish, not a need; without it the window still opens.
        if (SDL_GL_SetSwapInterval(1) != 0)
            Debug::LogWarning(std::string("No vsync: ") + SDL_GetError());
        SyncScreen();
        float ddpi = 0;
        if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
            Screen::SetDpi(ddpi);
        else
            SetStandInDensity();
        SDL_Window* win = window;
        try {
            // This callback shows a finished frame: it copies the given framebuffer to the
            // window's own one, stretched to fit, and swaps. The drawable size is asked for each
            // time, so a resized window is filled at once.
            RenderSystem::Get().SetBackend(std::make_unique<GLRenderBackend>([win](unsigned fbo, int fw, int fh) {
                int dw = 0, dh = 0;
                SDL_GL_GetDrawableSize(win, &dw, &dh);
                glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
                glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
                // The scissor test also clips blits, so one left on would cut the picture.
                glDisable(GL_SCISSOR_TEST);
                glBlitFramebuffer(0, 0, fw, fh, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
                glBindFramebuffer(GL_FRAMEBUFFER, 0);
                SDL_GL_SwapWindow(win);
            }));
        } catch (const std::exception& e) {
            why = e.what();
            return false;
        }
        SDL_StartTextInput();
        // The hook captures this object, so CloseWindow has to remove it before the object goes
        // away.
        inputHook = Application::AddFrameHook(FramePhase::Input, [this] { PumpEvents(); });
        return true;
    }

    // Undoes OpenWindow in reverse order. Each part is tested and then cleared, so the call works
    // after a half-finished opening and does nothing the second time.
    void CloseWindow()
    {
        if (inputHook) {
            Application::RemoveFrameHook(FramePhase::Input, inputHook);
            inputHook = 0;
        }
        if (context) {
            // The backend has to go while its context still exists, because its OpenGL objects
            // belong to that context.
            RenderSystem::Get().SetBackend(nullptr);
            GLRenderBackend::ContextLost();
            SDL_GL_DeleteContext(context);
            context = nullptr;
        }
        if (window) {
            SDL_DestroyWindow(window);
            window = nullptr;
        }
        if (sdlVideo) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            sdlVideo = false;
        }
    }

    // The screen is the window's drawable in pixels (more than its size on high-density displays).
    void SyncScreen()
    {
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        // A drawable without area is ignored and the last resolution stays, so the screen never
        // gets a zero size from here.
        if (dw > 0 && dh > 0)
            Screen::SetResolution(dw, dh);
    }

    // Turns window coordinates, with y down from the top, into screen pixels with y up from the
    // bottom. In a 540x960 window with a 1080x1920 drawable, (100, 200) becomes (200, 1520).
    glm::vec2 ToScreen(float x, float y) const
    {
        int ww = 1, wh = 1, dw = 1, dh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        float sx = static_cast<float>(dw) / static_cast<float>(std::max(1, ww));
        float sy = static_cast<float>(dh) / static_cast<float>(std::max(1, wh));
        return {x * sx, static_cast<float>(dh) - y * sy};
    }

    void PumpEvents()
    {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            // Events the overlay claims stop here, so a click on one of its windows does not also
            // reach the game.
            if (DebugOverlay::ProcessEvent(e))
                continue;
            switch (e.type) {
            case SDL_QUIT:
                Application::Quit();
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    Application::Quit();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    SyncScreen();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    Application::SetFocused(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    Application::SetFocused(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    Application::SetPaused(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    Application::SetPaused(false);
                    break;
                default:
                    break;
                }
                break;
            case SDL_MOUSEMOTION:
                // SDL also reports touches as mouse events under this id. They are dropped because
                // the finger cases below already deliver them.
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    Input::InjectMouseMove(ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID) {
                    // Other buttons give -1: the pointer still moves to the place of the click,
                    // but no button is sent.
                    int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                                 : e.button.button == SDL_BUTTON_RIGHT  ? 1
                                 : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                        : -1;
                    // The position goes first, so the button change is seen where it happened.
                    Input::InjectMouseMove(ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                    if (button >= 0)
                        Input::InjectMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
                }
                break;
            case SDL_MOUSEWHEEL:
                Input::InjectScroll(glm::vec2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger positions run from 0 to 1 with y down, so on a 540x960 screen (0.5, 0.25)
                // becomes (270, 720).
                glm::vec2 p(e.tfinger.x * static_cast<float>(Screen::width()),
                            (1.0f - e.tfinger.y) * static_cast<float>(Screen::height()));
                int id = static_cast<int>(e.tfinger.fingerId);
                if (e.type == SDL_FINGERDOWN)
                    Input::InjectTouchBegin(id, p);
                else if (e.type == SDL_FINGERMOTION)
                    Input::InjectTouchMove(id, p);
                else
                    Input::InjectTouchEnd(id);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Auto-repeat of a held key is left out, so Input gets one press and one release.
                // Repeated typing arrives through SDL_TEXTINPUT instead.
                if (e.key.repeat == 0) {
                    if (KeyCode k = ToKey(e.key.keysym.sym); k != KeyCode::None)
                        Input::InjectKey(k, e.type == SDL_KEYDOWN);
                    // The desktop has no accelerometer: F2 held shakes the device at 3 g.
                    if (e.key.keysym.sym == SDLK_F2)
                        Input::SetAcceleration(e.type == SDL_KEYDOWN ? ShakenAcceleration : RestingAcceleration);
                }
                break;
            case SDL_TEXTINPUT:
                Input::InjectText(e.text.text);
                break;
            default:
                break;
            }
        }
    }

    void StartOverlay()
    {
        if (!options.debugOverlay)
            return;
        // The overlay draws with OpenGL, so it needs this kind of backend. The cast gives null
        // both for another kind and for no backend.
        auto* backend = dynamic_cast<GLRenderBackend*>(RenderSystem::Get().backend());
        if (!backend)
            return;
        // Offscreen the window and the context are null here, and the overlay then starts without
        // SDL input.
        DebugOverlay::Start(window, context);
        DebugOverlay::SetEnabled(true);
        statsDrawer = DebugOverlay::AddDrawer([] { DebugOverlay::DrawStatistics(); });
        backend->SetOverlayHook(
            [] { DebugOverlay::Draw(Screen::width(), Screen::height(), Time::unscaledDeltaTime()); });
        overlayStarted = true;
    }

    // Has to run before the context is deleted, since the overlay releases OpenGL objects. The
    // hook set on the backend stays, but DebugOverlay::Draw returns at once when the overlay is
    // not started.
    void StopOverlay()
    {
        if (!overlayStarted)
            return;
        DebugOverlay::RemoveDrawer(statsDrawer);
        DebugOverlay::Stop();
        overlayStarted = false;
    }
};

// Returns 1 if the option at i was taken, 0 if it is not one of these, and -1 with error set if
// its value is missing or bad. For an option with a value, i is left on that value, so a caller's
// loop can simply step on.
int FrontEnd::ParseOption(int argc, char** argv, int& i, FrontEndOptions& options, std::string& error)
{
    const std::string a = argv[i];
    auto value = [&](std::string& out) {
        if (i + 1 >= argc) {
            error = a + " needs a value";
            return false;
        }
        out = argv[++i];
        return true;
    };
    std::string v;
    if (a == "--headless") {
        options.headless = true;
        return 1;
    }
    if (a == "--debug-overlay") {
        options.debugOverlay = true;
        return 1;
    }
    if (a == "--mute") {
        options.mute = true;
        return 1;
    }
    if (a == "--screenshot") {
        if (!value(v))
            return -1;
        if (v.empty()) {
            error = "--screenshot needs a file name";
            return -1;
        }
        options.screenshot = v;
        return 1;
    }
    if (a == "--size") {
        if (!value(v))
            return -1;
        int w = 0, h = 0;
        char x = 0, rest = 0;
        // Exactly three items must match: 540x960 gives three, 540x gives two, and 540x960px gives
        // four because the last %c catches the trailing text.
        if (std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') || w < 1 || h < 1 ||
            w > 16384 || h > 16384) {
            error = "--size wants WIDTHxHEIGHT in pixels (1..16384), not " + v;
            return -1;
        }
        options.width = w;
        options.height = h;
        return 1;
    }
    return 0;
}

const char* FrontEnd::Usage()
{
    return "  --headless        run without a window (pictures offscreen when OpenGL is available)\n"
           "  --size WxH        screen size in pixels (window default 540x960)\n"
           "  --screenshot FILE write the last frame as PNG before exiting\n"
           "  --debug-overlay   show the debug overlay\n"
           "  --mute            no sound device (a silent driver keeps the audio clock)\n";
}

FrontEnd::FrontEnd(FrontEndOptions options) : impl_(std::make_unique<Impl>())
{
    impl_->options = std::move(options);
}

// After Finish the overlay and window steps find nothing left, while Offscreen::Stop and
// SdlAudio::Stop are then called a second time.
FrontEnd::~FrontEnd()
{
    impl_->StopOverlay();
    impl_->CloseWindow();
    Offscreen::Stop();
    SdlAudio::Stop();
}

const char* FrontEnd::ModeName(Mode mode)
{
    switch (mode) {
    case Mode::Window:
        return "window";
    case Mode::Offscreen:
        return "offscreen";
    case Mode::Headless:
        return "headless";
    }
    // Reached only for a value outside the enumeration.
    return "headless";
}

// Tries the window first and falls to the next lower mode on failure, so it reports problems as
// warnings and always returns a usable mode. Callers read from the result whether anything is
// drawn.
FrontEnd::Mode FrontEnd::Start()
{
    Impl& m = *impl_;
    std::string why;
    if (!m.options.headless && DisplayPresent()) {
        if (m.OpenWindow(why)) {
            m.mode = Mode::Window;
        } else {
            Debug::LogWarning("No window (" + why + "); drawing offscreen");
            // Clears away a half-opened window before offscreen drawing is tried.
            m.CloseWindow();
        }
    }
    if (m.mode != Mode::Window) {
        // Testing the width is enough for parsed options, because --size sets both numbers
        // together. Without a size the screen keeps what it had.
        if (m.options.width > 0) {
            Screen::SetResolution(m.options.width, m.options.height);
            SetStandInDensity();
        }
        if (!m.options.draw)
            Debug::Log("Nothing is drawn (logic only)");
        else if (Offscreen::Start(&why))
            m.mode = Mode::Offscreen;
        else
            Debug::LogWarning("No offscreen pictures (" + why + "); nothing is drawn");
    }
    // Everything in this block needs a drawing context, so it waits until the mode is settled.
    if (m.mode != Mode::Headless) {
        std::string error;
        if (auto glyphs = GlyphAtlas::Open(GlyphAtlas::DefaultFontPath, &error))
            UI::Font::GetDefault()->SetGlyphs(std::move(glyphs));
        else
            Debug::LogError("The default font is missing (" + error + "); texts are drawn as boxes");
        m.StartOverlay();
        // What the game reports of its graphics is the context it made, not the headless stand-in.
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        // glGetString can return null, and building a string from null is undefined, hence the
        // question marks.
        SystemInfo::SetGraphicsDeviceVersion(std::string("OpenGL ") + (version ? version : "?") + " (" +
                                             (renderer ? renderer : "?") + ", " + ModeName(m.mode) + ")");
        Debug::Log(std::string("Drawing with ") + GLRenderBackend::DeviceName());
    }
    // Sound starts in every mode, headless included.
    SdlAudio::Start(m.options.mute);
    return m.mode;
}

FrontEnd::Mode FrontEnd::mode() const
{
    return impl_->mode;
}

// Reads the screen back and saves it as PNG, returning false with a logged error when nothing was
// drawn or the file could not be written. It needs the backend, so it must run before the window
// or the offscreen context is closed.
bool FrontEnd::WriteScreenshot(const std::string& file)
{
    RenderBackend* backend = RenderSystem::Get().backend();
    int w = Screen::width(), h = Screen::height();
    std::vector<Color32> pixels;
    if (!backend || !backend->ReadPixels(nullptr, 0, 0, w, h, pixels)) {
        Debug::LogError("No screenshot: nothing was drawn (no OpenGL context)");
        return false;
    }
    Texture2D shot(w, h);
    shot.SetPixels32(pixels);
    auto png = shot.EncodeToPNG();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing flushes the buffer, so a full disk may show only now; the stream is tested after it
    // for that reason.
    out.close();
    if (png.empty() || !out) {
        Debug::LogError("Cannot write the screenshot " + file);
        return false;
    }
    Debug::Log("Screenshot " + std::to_string(w) + "x" + std::to_string(h) + " written to " + file);
    return true;
}

// The screenshot comes first because the steps after it destroy the context it reads from. The
// result is false only when a requested screenshot failed; the teardown runs either way.
bool FrontEnd::Finish()
{
    Impl& m = *impl_;
    bool ok = true;
    if (!m.options.screenshot.empty())
        ok = WriteScreenshot(m.options.screenshot);
    m.StopOverlay();
    m.CloseWindow();
    Offscreen::Stop();
    SdlAudio::Stop();
    return ok;
}

} // namespace Engine
