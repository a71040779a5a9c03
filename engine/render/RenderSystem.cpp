#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderAssets.h"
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
    r->index_ = renderers_.size();
    renderers_.push_back(r);
}

void RenderSystem::Remove(Renderer* r)
{
    std::size_t i = r->index_;
    if (i < renderers_.size() && renderers_[i] == r) {
        renderers_[i] = renderers_.back();
        renderers_[i]->index_ = i;
        renderers_.pop_back();
    }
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
    for (Camera* c : cams)
        c->Render();
}

} // namespace Engine
