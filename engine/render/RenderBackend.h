#pragma once
// What draws the frame. Without one (the headless default) cameras only keep their values and clear
// the pixel buffers of their target textures.
#include <vector>

#include "engine/core/Color.h"

namespace Engine {

class Camera;
class RenderTexture;

class RenderBackend
{
public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;
    // Around the cameras of one frame; EndFrame draws the overlay canvases and presents.
    virtual void BeginFrame() {}
    // Begins a frame that draws only the screen's pixels from (x, y), bottom row first, `width` x `height`, and
    // keeps the rest of the last frame's picture; false, with nothing begun, when the backend cannot know that
    // picture kept (the whole frame is then to be drawn).
    virtual bool BeginFrameIn(int /*x*/, int /*y*/, int /*width*/, int /*height*/) { return false; }
    virtual void EndFrame() {}
    // Draws what the camera sees into its target texture, or into the screen without one.
    virtual void RenderCamera(Camera& camera) = 0;
    // Pixels of a rectangle of a render texture (none: the screen), bottom row first; false when the
    // rectangle is not inside it.
    virtual bool ReadPixels(RenderTexture* source, int x, int y, int width, int height, std::vector<Color32>& out) = 0;
    // Waits until everything asked of the device so far is drawn.
    virtual void Finish() {}
    // Draw calls of the last frame (or of the cameras rendered since BeginFrame).
    virtual int drawCalls() const = 0;
    // The next frame is to be drawn even if nothing in it changed: the backend draws something of its own that
    // changes from frame to frame (a debug overlay), or it is still merging what keeps still.
    virtual bool WantsNextFrame() const { return false; }
    // While on, the frames are start-up screens that show briefly: a backend that draws slowly (a software
    // rasteriser) may draw them at a lower resolution and scale them up to the screen.
    virtual void SetDraftFrames(bool) {}
};

} // namespace Engine
