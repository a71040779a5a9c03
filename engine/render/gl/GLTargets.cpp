// Render targets, the screen image and textures on the device.

#include "engine/render/gl/GLBackendImpl.h"

#include "engine/input/Screen.h"
#include "engine/log/Debug.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace Engine {

namespace GLInternal {

// Overwrites the ids in t without freeing them, so a target in use must be freed first. Leaves the
// new framebuffer bound, the scissor test off and the clear colour at zero. On false the objects
// still exist and belong to t.
bool CreateTarget(GLTarget& t, int w, int h)
{
    t.width = w;
    t.height = h;
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps; with only level 0 present, sampling needs this
    // one set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Clearing obeys the scissor box, so a leftover one would leave part of the new storage
    // undefined.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return ok;
}

// Makes the target again when it has no framebuffer yet or another size.
void FitTarget(GLTarget& t, int w, int h)
{
    if (t.fbo != 0 && t.width == w && t.height == h)
        return;
    t.Free();
    t.generation = g_generation;
    CreateTarget(t, w, h);
}
} // namespace GLInternal

// Gives 2, for half size, only when a draft is asked for without an overlay, the short side is at
// least 1000 and the renderer is a software one. So 1920x1080 can be halved, 1280x720 cannot.
int GLRenderBackend::Impl::ScreenDivisor()
{
    // A small screen is cheap to draw whole, and at half its size its texts could not be read.
    constexpr int kDraftShortSide = 1000;
    if (!draftAsked || overlay || std::min(Screen::width(), Screen::height()) < kDraftShortSide)
        return 1;
    // Negative means not yet asked; the answer is kept, so the string search runs once. A null
    // renderer string counts as hardware.
    if (software < 0) {
        const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const std::string name = r ? r : "";
        software = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
                           name.find("swrast") != std::string::npos || name.find("Software") != std::string::npos
                       ? 1
                       : 0;
    }
    return software == 1 ? 2 : 1;
}

// Turns a rectangle in screen pixels into one in the possibly smaller target. With a divisor of 2,
// x = 3 and w = 4 cover 3 to 7; the far edge becomes (7 + 1) / 2 = 4 and the near one 1, so w is
// 3.
void GLRenderBackend::Impl::ToScreenTarget(int& x, int& y, int& w, int& h)
{
    const int d = ScreenDivisor();
    if (d == 1)
        return;
    // Near edges rounded down and far ones up: the whole screen stays the whole target.
    const int x1 = (x + w + d - 1) / d, y1 = (y + h + d - 1) / d;
    // Only now may x and y change, as the far edges were computed from their full-size values.
    x /= d;
    y /= d;
    w = std::max(1, x1 - x);
    h = std::max(1, y1 - y);
}

GLTarget& GLRenderBackend::Impl::EnsureScreen()
{
    const int d = ScreenDivisor();
    // Rounds up like ToScreenTarget, so a height of 1081 gives 541 rows at half size. At least 1
    // keeps the storage valid for an empty screen.
    int w = std::max(1, (Screen::width() + d - 1) / d), h = std::max(1, (Screen::height() + d - 1) / d);
    if (screen.fbo == 0 || screen.width != w || screen.height != h) {
        // The overlay framebuffer has the old colour texture attached, which FitTarget is about to
        // replace, so it must be made anew as well.
        FreeOverlayTarget();
        screenKept = false;
    }
    FitTarget(screen, w, h);
    return screen;
}

void GLRenderBackend::Impl::FreeOverlayTarget()
{
    if (overlayFbo && g_contextAlive)
        glDeleteFramebuffers(1, &overlayFbo);
    // Reset even when the context is gone, so that an id from it is not taken for a live one.
    overlayFbo = 0;
}

// A second framebuffer over the screen's colour texture, without depth or stencil. EnsureScreen
// comes first because it may drop the old one. If the driver refuses it, the screen's own
// framebuffer serves instead and the next call tries again.
GLuint GLRenderBackend::Impl::OverlayTarget()
{
    GLTarget& s = EnsureScreen();
    if (overlayFbo == 0) {
        glGenFramebuffers(1, &overlayFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, overlayFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.color, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            FreeOverlayTarget();
            return s.fbo;
        }
    }
    return overlayFbo;
}

// The render texture owns the target through SetGpu, so the returned reference holds only until it
// is replaced, by another size or a new context.
GLTarget& GLRenderBackend::Impl::EnsureTarget(RenderTexture& rt)
{
    auto* t = dynamic_cast<GLTarget*>(rt.gpu());
    if (!t || t->generation != g_generation || t->width != rt.width() || t->height != rt.height()) {
        auto fresh = std::make_unique<GLTarget>();
        if (!CreateTarget(*fresh, rt.width(), rt.height()))
            Debug::LogError("Render texture " + std::to_string(rt.width()) + "x" + std::to_string(rt.height()) +
                            " cannot be drawn into");
        t = fresh.get();
        rt.SetGpu(std::move(fresh));
        rt.Create();
    }
    return *t;
}

// Falls back to the white texture for null or unknown kinds, which leaves the vertex colour
// unchanged when multiplied. A 2D texture is uploaded only when its version differs from the one
// on the device.
GLuint GLRenderBackend::Impl::TextureId(Texture* texture)
{
    if (!texture)
        return white;
    if (auto* rt = dynamic_cast<RenderTexture*>(texture))
        return EnsureTarget(*rt).color;
    auto* t2 = dynamic_cast<Texture2D*>(texture);
    if (!t2)
        return white;
    auto* g = dynamic_cast<GLTexture*>(t2->gpu());
    if (!g || g->generation != g_generation) {
        auto fresh = std::make_unique<GLTexture>();
        glGenTextures(1, &fresh->tex);
        g = fresh.get();
        t2->SetGpu(std::move(fresh));
    }
    Texture2D::Block changed;
    // A partial upload writes into existing storage, so the size must match. If ChangedSince
    // cannot tell what changed, the version stays old and the full upload below runs.
    if (g->version != t2->version() && g->width == t2->width() && g->height == t2->height() &&
        t2->ChangedSince(g->version, changed)) {
        // Only blocks of pixels changed (glyphs added to an atlas, say): those go up, the rest stays.
        g->version = t2->version();
        if (changed.width > 0 && changed.height > 0) {
            glBindTexture(GL_TEXTURE_2D, g->tex);
            // The block's rows lie a whole texture width apart in memory. In a texture 512 wide, a
            // block at x = 16, y = 2 starts at pixel 2 * 512 + 16 = 1040.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, t2->width());
            const Color32* from =
                t2->GetPixels32().data() + static_cast<std::ptrdiff_t>(changed.y) * t2->width() + changed.x;
            glTexSubImage2D(GL_TEXTURE_2D, 0, changed.x, changed.y, changed.width, changed.height, GL_RGBA,
                            GL_UNSIGNED_BYTE, from);
            // This is context state; left set, it would skew the rows of later uploads.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        }
    }
    if (g->version != t2->version()) {
        g->version = t2->version();
        g->width = t2->width();
        g->height = t2->height();
        glBindTexture(GL_TEXTURE_2D, g->tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t2->width(), t2->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t2->GetPixels32().data());
        // Filter and wrap are applied only along with a full upload, so a change to them alone
        // does not reach the device here.
        GLint filter = t2->filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        GLint wrap = t2->wrapMode() == TextureWrapMode::Clamp    ? GL_CLAMP_TO_EDGE
                     : t2->wrapMode() == TextureWrapMode::Mirror ? GL_MIRRORED_REPEAT
                                                                 : GL_REPEAT;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }
    return g->tex;
}

} // namespace Engine
