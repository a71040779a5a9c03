#include "engine/render/FrameSignature.h"

#include <algorithm>
#include <bit>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/physics/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/GlitchEffect.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/ViewVolume.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"

namespace Engine {

namespace {
template <typename T> std::uint64_t VersionOf(const T* texture)
{
    return texture ? texture->version() : 0;
}

// A camera's view and the layers it draws.
struct View
{
    ViewVolume volume;
    int cullingMask = 0;

    View(const glm::mat4& viewProj, int mask) : volume(viewProj), cullingMask(mask) {}
    bool Sees(int layer, const glm::vec3& centre, float radius) const
    {
        if (layer < 0 || layer > 31 || (cullingMask & (1 << layer)) == 0)
            return false;
        return volume.Sees(centre, radius);
    }
};

std::uint64_t HashBytes(const void* data, std::size_t size, std::uint64_t h = 1469598103934665603ull)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i)
        h = (h ^ bytes[i]) * 1099511628211ull;
    return h;
}
} // namespace

void FrameSignature::AddFloat(float value)
{
    Add(std::uint64_t{std::bit_cast<std::uint32_t>(value)});
}

void FrameSignature::AddColor(const Color& color)
{
    AddFloat(color.r);
    AddFloat(color.g);
    AddFloat(color.b);
    AddFloat(color.a);
}

void FrameSignature::AddFloats(const float* values, int count)
{
    for (int i = 0; i < count; ++i)
        AddFloat(values[i]);
}

bool FrameSignature::Take(const std::vector<Camera*>& cameras, std::uint64_t outsideRenders)
{
    values_.clear();
    Add(Screen::width());
    Add(Screen::height());
    Add(outsideRenders);
    const glm::vec3 sun = RenderSettings::sunDirection();
    AddFloats(glm::value_ptr(sun), 3);
    AddColor(RenderSettings::ambientLight());
    const Material* sky = RenderSettings::skybox().get();
    Add(sky);
    Add(sky ? sky->version() : std::uint64_t{0});
    Add(sky ? VersionOf(sky->mainTexture().get()) : std::uint64_t{0});

    std::vector<View> views;
    views.reserve(cameras.size());
    for (Camera* cam : cameras) {
        if (auto* glitch = cam->gameObject().GetComponent<GlitchEffect>();
            glitch && glitch->isActiveAndEnabled() && glitch->intensity() > 0)
            return false;
        Add(cam);
        const glm::mat4 view = cam->worldToCameraMatrix(), projection = cam->projectionMatrix();
        AddFloats(glm::value_ptr(view), 16);
        AddFloats(glm::value_ptr(projection), 16);
        views.emplace_back(projection * view, cam->cullingMask());
        const Rect rect = cam->pixelRect();
        AddFloat(rect.x);
        AddFloat(rect.y);
        AddFloat(rect.width);
        AddFloat(rect.height);
        Add(static_cast<int>(cam->clearFlags()));
        AddColor(cam->backgroundColor());
        Add(cam->cullingMask());
        Add(cam->targetTexture().get());
    }

    // What no camera sees leaves the picture as it is, wherever it moves meanwhile; placements by their values, so
    // that a placement set again to what it was changes nothing.
    for (Renderer* r : RenderSystem::Get().visibleRenderers()) {
        if (!r->isVisible())
            continue;
        const int layer = r->gameObject().layer();
        const SpriteRenderer* sprite = r->AsSpriteRenderer();
        // What Renderer::bounds() gives, with the mesh filter looked up once.
        const MeshFilter* filter = sprite ? nullptr : MeshFilter::Of(r->gameObject());
        const glm::mat4 model = r->transform().localToWorldMatrix();
        const Bounds bounds =
            sprite ? sprite->bounds()
                   : (filter && filter->sharedMesh() ? filter->sharedMesh()->bounds() : Bounds({}, glm::vec3(0)))
                         .Transformed(model);
        const float radius = glm::length(bounds.extents);
        bool seen = false;
        for (const View& v : views)
            seen = seen || v.Sees(layer, bounds.center, radius);
        if (!seen)
            continue;
        Add(r);
        Add(layer);
        AddFloats(glm::value_ptr(model), 16);
        Add(r->sortingOrder());
        for (const auto& material : r->sharedMaterials()) {
            Add(material.get());
            Add(material ? material->version() : std::uint64_t{0});
            Add(material ? VersionOf(material->mainTexture().get()) : std::uint64_t{0});
        }
        if (sprite) {
            const Sprite* s = sprite->sprite().get();
            Add(s);
            Add(s ? VersionOf(s->texture().get()) : std::uint64_t{0});
            AddColor(sprite->color());
            Add(sprite->flipX());
            Add(sprite->flipY());
        } else if (filter) {
            const Mesh* mesh = filter->sharedMesh().get();
            Add(mesh);
            Add(mesh ? mesh->version() : std::uint64_t{0});
            const Mesh* low = mesh ? mesh->lowDetail().get() : nullptr;
            Add(low);
            Add(low ? low->version() : std::uint64_t{0});
        } else {
            Add(std::uint64_t{0});
        }
    }

    for (UI::Canvas* canvas : UI::Canvas::RootCanvases()) {
        Add(canvas);
        const bool on = canvas->isActiveAndEnabled();
        Add(on);
        if (!on)
            continue;
        Add(static_cast<int>(canvas->renderMode));
        Add(canvas->worldCamera.get());
        Add(canvas->sortingOrder);
        AddFloat(canvas->scaleFactor());
        AddCanvasTree(canvas->gameObject());
    }
    return true;
}

void FrameSignature::AddCanvasTree(SceneObject& object)
{
    const bool active = object.activeInHierarchy();
    Add(&object);
    Add(active);
    if (!active)
        return;
    const glm::mat4 placement = object.transform().localToWorldMatrix();
    AddFloats(glm::value_ptr(placement), 16);
    for (const auto& c : object.components()) {
        if (!c->IsAlive())
            continue;
        if (auto* g = dynamic_cast<UI::Graphic*>(c.get())) {
            const bool drawn = g->isActiveAndEnabled();
            Add(g);
            Add(drawn);
            if (!drawn)
                continue;
            // Built now if it is due, as drawing would; by its content, so that a mesh built again alike changes
            // nothing.
            const UI::VertexHelper& mesh = g->mesh();
            Add(HashBytes(mesh.indices().data(), mesh.indices().size() * sizeof(int),
                          HashBytes(mesh.vertices().data(), mesh.vertices().size() * sizeof(UI::UIVertex))));
            const Material* material = g->material().get();
            Add(material);
            Add(material ? material->version() : std::uint64_t{0});
            const auto texture = g->mainTexture();
            Add(texture.get());
            Add(VersionOf(texture.get()));
        } else if (auto* group = dynamic_cast<UI::CanvasGroup*>(c.get())) {
            Add(group);
            Add(group->enabled());
            AddFloat(group->alpha());
            Add(group->ignoreParentGroups);
        } else if (auto* mask = dynamic_cast<UI::RectMask2D*>(c.get())) {
            Add(mask);
            Add(mask->enabled());
            if (auto* rt = dynamic_cast<UI::RectTransform*>(&object.transform())) {
                const Rect r = rt->rect();
                AddFloat(r.x);
                AddFloat(r.y);
                AddFloat(r.width);
                AddFloat(r.height);
            }
        }
    }
    for (Transform* child : object.transform().children())
        AddCanvasTree(child->gameObject());
}

} // namespace Engine
