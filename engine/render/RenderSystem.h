#pragma once
// Engine-internal: the live renderers and cameras, and the render step of the frame.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/IndexedList.h"
#include "engine/render/FrameSignature.h"

namespace Engine {

class Renderer;
class Camera;
class RenderBackend;

class RenderSystem
{
public:
    static RenderSystem& Get();
    void Add(Renderer* r);
    void Remove(Renderer* r);
    void Add(Camera* c);
    void Remove(Camera* c);
    const std::vector<Renderer*>& renderers() const { return renderers_.items(); }
    // Changes whenever a renderer is added, removed (the list's order may change then too) or switched on or off.
    std::uint64_t renderersVersion() const { return renderersVersion_; }
    void NoteRendererChange() { ++renderersVersion_; }
    // The renderers that were visible when the list was last made, in the order of renderers(): made again when
    // a renderer comes, goes or is switched on or off, or an object's layer or activity changes. A renderer
    // destroyed meanwhile stays until it is removed (check isVisible()).
    const std::vector<Renderer*>& visibleRenderers();
    // Changes whenever that list is made again.
    std::uint64_t visibleVersion() const { return visibleVersion_; }
    const std::vector<Camera*>& cameras() const { return cameras_; }
    // Renders every active camera, in depth order. With a backend, a frame that would draw the same picture as
    // the last one drawn is not drawn again: the screen keeps that picture. Where only world renderers changed,
    // the backend may draw just the screen pixels they covered and cover now.
    void RenderFrame();
    int framesRendered() const { return framesRendered_; }
    // Frames the backend drew, and frames left as they were.
    int framesDrawn() const { return framesDrawn_; }
    int framesUnchanged() const { return framesUnchanged_; }
    // Frames drawn again only where some world renderers changed, the rest of the screen kept; and the screen
    // pixels drawn in all the frames drawn (a whole frame counts the whole screen).
    int framesDrawnInPart() const { return framesDrawnInPart_; }
    std::uint64_t pixelsDrawn() const { return pixelsDrawn_; }
    // A camera rendered outside the frame (into a texture that the screen may show).
    void NoteRenderOutsideFrame() { ++outsideRenders_; }
    bool inFrame() const { return inFrame_; }
    // Off: every frame is drawn, changed or not (benchmarks of the drawing itself).
    void SetLeaveUnchangedFrames(bool leave)
    {
        leaveUnchanged_ = leave;
        drawn_.Clear();
    }
    // The backend that draws; none is headless (the default).
    RenderBackend* backend() const { return backend_.get(); }
    void SetBackend(std::unique_ptr<RenderBackend> backend);

private:
    RenderSystem();
    IndexedList<Renderer> renderers_;
    std::uint64_t renderersVersion_ = 1;
    std::vector<Renderer*> visible_;
    std::uint64_t visibleFor_ = 0, visibleForLayers_ = 0, visibleVersion_ = 0;
    std::vector<Camera*> cameras_; // creation order
    int framesRendered_ = 0;
    int framesDrawn_ = 0;
    int framesUnchanged_ = 0;
    int framesDrawnInPart_ = 0;
    std::uint64_t pixelsDrawn_ = 0;
    std::uint64_t outsideRenders_ = 0;
    bool inFrame_ = false;
    bool leaveUnchanged_ = true;
    // The last drawn frame's (empty when it is not known), and the one being looked at.
    FrameSignature drawn_, next_;
    std::unique_ptr<RenderBackend> backend_;
};

} // namespace Engine
