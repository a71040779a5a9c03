#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"

namespace Engine {

RenderSystem& RenderSystem::Get()
{
    // Never destroyed: renderers may outlive static destruction at exit.
    static RenderSystem* system = new RenderSystem();
    return *system;
}

RenderSystem::RenderSystem()
{
    Application::AddFrameHook(FramePhase::Render, [] { Get().RenderFrame(); });
    RenderAssets::RegisterLoaders();
}

void RenderSystem::Add(Renderer* r)
{
    renderers_.Add(r);
}

void RenderSystem::Remove(Renderer* r)
{
    renderers_.Remove(r);
}

void RenderSystem::Add(Camera* c)
{
    cameras_.push_back(c);
}

void RenderSystem::Remove(Camera* c)
{
    cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), c), cameras_.end());
}

void RenderSystem::RenderFrame()
{
    ++framesRendered_;
    std::vector<Camera*> cams = Camera::allCameras();
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth() < b->depth(); });
    if (backend_)
        backend_->BeginFrame();
    for (Camera* c : cams)
        c->Render();
    if (backend_)
        backend_->EndFrame();
}

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend)
{
    backend_ = std::move(backend);
}

} // namespace Engine
