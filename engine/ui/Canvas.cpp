/*
 * Keeps a shared list of enabled canvases and one dirty flag, and brings layout and meshes up to
 * date from a frame hook after LateUpdate. The first Awake installs the hook. Each frame it sizes
 * the root canvases, then runs the full pass only if the flag is set, as it is by enabling,
 * disabling or a new scale factor. The pass lays out the roots before it rebuilds graphics, so
 * meshes follow rectangles that have settled.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Screen.h"
#include "engine/log/Debug.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine::UI {

namespace {

struct CanvasState
{
    std::vector<Ref<Canvas>> enabled;
    long nextOrder = 0;
    bool dirty = true;
    bool installed = false;
};

CanvasState& S()
{
    static CanvasState* s = new CanvasState();
    return *s;
}

void Install()
{
    CanvasState& s = S();
    // A second registration would run the update twice a frame, so this flag stays set through
    // world resets.
    if (s.installed)
        return;
    s.installed = true;
    Application::AddFrameHook(FramePhase::AfterLateUpdate, [] {
        // Screen size and scaler changes mark the layout dirty; the full pass runs only then.
        for (Canvas* c : Canvas::RootCanvases())
            c->UpdateRoot();
        Canvas::UpdateCanvasesIfDirty();
    });
    Application::worldReset().Add([] {
        S().enabled.clear();
        S().dirty = true;
    });
}

} // namespace

void Canvas::MarkLayoutDirty()
{
    S().dirty = true;
}

void Canvas::SetScaleFactor(float factor)
{
    // The negated test refuses NaN as well, which a check for factor <= 0 would let through.
    if (!(factor > 0.0f))
        return;
    if (factor != scaleFactor_) {
        scaleFactor_ = factor;
        MarkLayoutDirty();
        // Text bitmaps follow the screen's pixel size.
        for (Text* t : gameObject().GetComponentsInChildren<Text>(true))
            t->SetVerticesDirty();
    }
}

bool Canvas::isRootCanvas() const
{
    // Only ancestors whose Canvas is enabled count, so switching off an outer canvas can turn a
    // nested one into a root.
    for (SceneObject* o = gameObject().parent(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>(); c && c->enabled())
            return false;
    return true;
}

Canvas* Canvas::rootCanvas() const
{
    Canvas* root = const_cast<Canvas*>(this);
    // The walk goes on past the first match: the last one found is the outermost, and with none
    // this canvas is its own root.
    for (SceneObject* o = gameObject().parent(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>(); c && c->enabled())
            root = c;
    return root;
}

RectTransform* Canvas::rectTransform() const
{
    return dynamic_cast<RectTransform*>(&transform());
}

glm::vec3 Canvas::ScreenToWorld(const glm::vec2& screenPoint) const
{
    const Canvas* root = rootCanvas();
    glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    // On a 1920 x 1080 screen at factor 2, the top right corner (1920, 1080) becomes (480, 270).
    glm::vec2 local = (screenPoint - screen * 0.5f) / root->scaleFactor_;
    return root->transform().TransformPoint(glm::vec3(local, 0.0f));
}

glm::vec2 Canvas::WorldToScreen(const glm::vec3& worldPoint) const
{
    const Canvas* root = rootCanvas();
    glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    glm::vec3 local = root->transform().InverseTransformPoint(worldPoint);
    return glm::vec2(local) * root->scaleFactor_ + screen * 0.5f;
}

void Canvas::Awake()
{
    Install();
    RectTransform::Ensure(gameObject());
}

void Canvas::OnEnable()
{
    order_ = S().nextOrder++;
    S().enabled.emplace_back(this);
    MarkLayoutDirty();
}

void Canvas::OnDisable()
{
    auto& list = S().enabled;
    list.erase(std::remove_if(list.begin(), list.end(), [this](const Ref<Canvas>& c) { return !c || c.get() == this; }),
               list.end());
    MarkLayoutDirty();
}

std::vector<Canvas*> Canvas::RootCanvases()
{
    std::vector<Canvas*> out;
    for (auto& c : S().enabled)
        if (c && c->isActiveAndEnabled() && c->isRootCanvas())
            out.push_back(c.get());
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        // order_ is taken anew on each enable, so a canvas switched off and on again goes last
        // among equals.
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->order_ < b->order_;
    });
    return out;
}

void Canvas::UpdateRoot()
{
    // The scaler goes first because the size below divides by the factor it sets: 1920 x 1080 at
    // 1.5 gives 1280 x 720.
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        scaler->Handle();
    RectTransform* rt = rectTransform();
    if (!rt || renderMode == RenderMode::WorldSpace)
        return;
    glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    glm::vec2 size = screen / scaleFactor_;
    // With both anchors on one point, sizeDelta is the full size whatever the parent's rectangle.
    // The setters run only on a difference, so a frame without changes leaves the rectangle alone.
    if (rt->anchorMin() != glm::vec2(0.5f) || rt->anchorMax() != glm::vec2(0.5f)) {
        rt->SetAnchorMin(glm::vec2(0.5f));
        rt->SetAnchorMax(glm::vec2(0.5f));
    }
    if (rt->pivot() != glm::vec2(0.5f))
        rt->SetPivot(glm::vec2(0.5f));
    if (rt->sizeDelta() != size)
        rt->SetSizeDelta(size);
}

void Canvas::ForceUpdateCanvases()
{
    CanvasState& s = S();
    s.dirty = false;
    for (Canvas* c : RootCanvases()) {
        c->UpdateRoot();
        if (RectTransform* rt = c->rectTransform())
            LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
    }
    Graphic::RebuildDirtyGraphics();
    // Layout moves made here are up to date now.
    s.dirty = false;
}

void Canvas::UpdateCanvasesIfDirty()
{
    if (S().dirty)
        ForceUpdateCanvases();
}

} // namespace Engine::UI
