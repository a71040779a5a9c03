#pragma once
// Engine-internal: the live renderers and cameras, and the render step of the frame.
#include <memory>
#include <vector>

#include "engine/physics/IndexedList.h"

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
    const std::vector<Camera*>& cameras() const { return cameras_; }
    // Renders every active camera, in depth order.
    void RenderFrame();
    int framesRendered() const { return framesRendered_; }
    // The backend that draws; none is headless (the default).
    RenderBackend* backend() const { return backend_.get(); }
    void SetBackend(std::unique_ptr<RenderBackend> backend);

private:
    RenderSystem();
    IndexedList<Renderer> renderers_;
    std::vector<Camera*> cameras_; // creation order
    int framesRendered_ = 0;
    std::unique_ptr<RenderBackend> backend_;
};

} // namespace Engine
