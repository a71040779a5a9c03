/*
 * Draws without a display by making an EGL surfaceless OpenGL context current and installing the
 * OpenGL render backend on it. Start makes the context on its first call and reuses it later,
 * while Stop only swaps the backend out. The outcome, the failure reason and the device name sit
 * in one process-wide state that the methods share.
 */
#include "engine/platform/Offscreen.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <memory>
#include <stdexcept>

#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GLRenderBackend.h"

namespace Engine {

namespace {

struct EglState
{
    // Set before the first attempt, so a failure is final: later starts return the stored reason
    // without trying EGL again.
    bool tried = false;
    bool ok = false;
    std::string why;
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    std::string device;
    bool running = false;
};

EglState& S()
{
    // Allocated once and never deleted, so no destructor runs on it at process exit.
    static auto* s = new EglState();
    return *s;
}

bool MakeContext(EglState& s)
{
    if (!epoxy_has_egl()) {
        s.why = "no EGL library";
        return false;
    }
    // An extension entry point has to be looked up at run time; null means that this EGL lacks it.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        s.why = "EGL has no platform displays (EGL_EXT_platform_base)";
        return false;
    }
    s.display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (s.display == EGL_NO_DISPLAY || !eglInitialize(s.display, &major, &minor)) {
        s.why = "no surfaceless EGL display (Mesa's EGL_MESA_platform_surfaceless)";
        return false;
    }
    if (!eglBindAPI(EGL_OPENGL_API)) {
        s.why = "EGL cannot bind desktop OpenGL";
        return false;
    }
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    eglChooseConfig(s.display, configAttribs, &config, 1, &count);
    const EGLint contextAttribs[] = {
        EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    // When no config matches, count stays 0 and the context is requested without one, which suits
    // a context that never gets a window surface.
    s.context = eglCreateContext(s.display, count > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttribs);
    if (s.context == EGL_NO_CONTEXT) {
        s.why = "EGL cannot create an OpenGL 3.3 core context";
        return false;
    }
    if (!eglMakeCurrent(s.display, EGL_NO_SURFACE, EGL_NO_SURFACE, s.context)) {
        s.why = "EGL cannot make the context current without a surface";
        return false;
    }
    // The version is major times ten plus minor, so 3.3 gives 33 and 4.6 gives 46. It is read from
    // the current context, hence after eglMakeCurrent.
    if (epoxy_gl_version() < 33) {
        s.why = "the OpenGL context is older than 3.3";
        return false;
    }
    return true;
}

} // namespace

bool Offscreen::Start(std::string* why)
{
    EglState& s = S();
    if (!s.tried) {
        s.tried = true;
        s.ok = MakeContext(s);
        // The name is queried while the new context is current, and kept for deviceName.
        if (s.ok)
            s.device = GLRenderBackend::DeviceName();
    }
    // Another context may have become current since the last start, so this one is bound again
    // before the backend is built. A failure here also rules out later starts.
    if (s.ok && !eglMakeCurrent(s.display, EGL_NO_SURFACE, EGL_NO_SURFACE, s.context)) {
        s.ok = false;
        s.why = "EGL cannot make the context current again";
    }
    if (!s.ok) {
        if (why)
            *why = s.why;
        return false;
    }
    try {
        // If the backend throws, ok stays true, so a later start can try again on the same
        // context.
        RenderSystem::Get().SetBackend(std::make_unique<GLRenderBackend>());
    } catch (const std::exception& e) {
        if (why)
            *why = e.what();
        return false;
    }
    s.running = true;
    return true;
}

void Offscreen::Stop()
{
    if (!S().running)
        return;
    // A null backend puts the render system back to headless.
    RenderSystem::Get().SetBackend(nullptr);
    S().running = false;
}

bool Offscreen::running()
{
    return S().running;
}

std::string Offscreen::deviceName()
{
    return S().device;
}

} // namespace Engine
