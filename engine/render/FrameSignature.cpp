#include "engine/render/FrameSignature.h"

#include <bit>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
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
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {
template <typename T> std::uint64_t VersionOf(const T* texture)
{
    return texture ? texture->version() : 0;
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

    for (Camera* cam : cameras) {
        if (auto* glitch = cam->gameObject().GetComponent<GlitchEffect>();
            glitch && glitch->isActiveAndEnabled() && glitch->intensity() > 0)
            return false;
        Add(cam);
        Add(cam->transform().placementVersion());
        const glm::mat4 projection = cam->projectionMatrix();
        AddFloats(glm::value_ptr(projection), 16);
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

    for (Renderer* r : RenderSystem::Get().renderers()) {
        Add(r);
        const bool visible = r->isVisible();
        Add(visible);
        if (!visible)
            continue;
        Add(r->gameObject().layer());
        Add(r->transform().placementVersion());
        Add(r->sortingOrder());
        for (const auto& material : r->sharedMaterials()) {
            Add(material.get());
            Add(material ? material->version() : std::uint64_t{0});
            Add(material ? VersionOf(material->mainTexture().get()) : std::uint64_t{0});
        }
        if (const SpriteRenderer* sprite = r->AsSpriteRenderer()) {
            const Sprite* s = sprite->sprite().get();
            Add(s);
            Add(s ? VersionOf(s->texture().get()) : std::uint64_t{0});
            AddColor(sprite->color());
            Add(sprite->flipX());
            Add(sprite->flipY());
        } else if (const auto* filter = r->gameObject().GetComponent<MeshFilter>()) {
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
    Add(object.transform().placementVersion());
    for (const auto& c : object.components()) {
        if (!c->IsAlive())
            continue;
        if (auto* g = dynamic_cast<UI::Graphic*>(c.get())) {
            const bool drawn = g->isActiveAndEnabled();
            Add(g);
            Add(drawn);
            if (!drawn)
                continue;
            g->mesh(); // built now if it is due, as drawing would
            Add(g->meshVersion());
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
