#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/VoxelModel.h"

namespace Engine {

namespace {
// Draws into the screen and clears all of it first.
bool CoversScreen(const Camera& c)
{
    const Rect& r = c.rect();
    return !c.targetTexture() &&
           (c.clearFlags() == CameraClearFlags::SolidColor || c.clearFlags() == CameraClearFlags::Skybox) && r.x <= 0 &&
           r.y <= 0 && r.x + r.width >= 1 && r.y + r.height >= 1;
}
} // namespace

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
    ++renderersVersion_;
}

void RenderSystem::Remove(Renderer* r)
{
    renderers_.Remove(r);
    ++renderersVersion_;
}

const std::vector<Renderer*>& RenderSystem::visibleRenderers()
{
    const std::uint64_t layers = SceneObject::layerOrActivityVersion();
    if (visibleFor_ == renderersVersion_ && visibleForLayers_ == layers)
        return visible_;
    visibleFor_ = renderersVersion_;
    visibleForLayers_ = layers;
    ++visibleVersion_;
    visible_.clear();
    for (Renderer* r : renderers_.items())
        if (r->isVisible())
            visible_.push_back(r);
    return visible_;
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
    if (backend_) {
        // Voxel models build their changed meshes before the frame is looked at, not while it is drawn.
        VoxelModel::BuildChanged();
        PixelBox area;
        bool inPart = false;
        if (!leaveUnchanged_ || backend_->WantsNextFrame() || !next_.Take(cams, outsideRenders_)) {
            drawn_.Clear();
        } else if (!drawn_.empty() && next_ == drawn_) {
            ++framesUnchanged_;
            return;
        } else {
            inPart = !drawn_.empty() && next_.ChangedArea(drawn_, area);
            drawn_.Swap(next_);
            if (inPart && area.empty()) {
                // What changed covers no pixel of the screen.
                ++framesUnchanged_;
                return;
            }
        }
        ++framesDrawn_;
        const long long screen = static_cast<long long>(std::max(1, Screen::width())) * std::max(1, Screen::height());
        if (inPart && backend_->BeginFrameIn(area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0)) {
            ++framesDrawnInPart_;
            pixelsDrawn_ += std::min(area.area(), screen);
        } else {
            backend_->BeginFrame();
            pixelsDrawn_ += screen;
        }
    }
    inFrame_ = true;
    // Drawing, a camera of the screen is left out when a later one clears the whole screen anyway: its
    // picture would not be seen. (Without a backend every camera keeps its turn.)
    std::size_t firstSeen = 0;
    if (backend_)
        for (std::size_t i = cams.size(); i-- > 0;)
            if (CoversScreen(*cams[i])) {
                firstSeen = i;
                break;
            }
    for (std::size_t i = 0; i < cams.size(); ++i)
        if (i >= firstSeen || cams[i]->targetTexture())
            cams[i]->Render();
    inFrame_ = false;
    if (backend_)
        backend_->EndFrame();
}

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend)
{
    backend_ = std::move(backend);
    drawn_.Clear();
}

} // namespace Engine
