#pragma once
// The OpenGL 3.3 core backend. Needs a current context; everything the frame draws goes into an
// offscreen screen image of Screen size first, which the present hook then shows (a window) or not
// (offscreen), so the screen can always be read back.
#include <functional>
#include <memory>

#include "engine/render/RenderBackend.h"

namespace Engine {

class GLRenderBackend : public RenderBackend
{
public:
    // present(framebuffer, width, height) runs at the end of each frame with the finished screen image.
    explicit GLRenderBackend(std::function<void(unsigned framebuffer, int width, int height)> present = {});
    ~GLRenderBackend() override;

    const char* name() const override { return "OpenGL"; }
    void BeginFrame() override;
    bool BeginFrameIn(int x, int y, int width, int height) override;
    void EndFrame() override;
    void RenderCamera(Camera& camera) override;
    bool ReadPixels(RenderTexture* source, int x, int y, int width, int height, std::vector<Color32>& out) override;
    void Finish() override;
    int drawCalls() const override;

    // Runs after the overlay canvases with the screen image bound (the debug overlay draws there).
    void SetOverlayHook(std::function<void()> hook);
    bool WantsNextFrame() const override;
    void SetDraftFrames(bool on) override;
    // The renderer and version strings of the context.
    static std::string DeviceName();

    // Marks the current context as gone: device objects of older contexts are not freed through it.
    static void ContextLost();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace Engine
