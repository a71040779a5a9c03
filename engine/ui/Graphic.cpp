/*
 * Caches a mesh per graphic and regenerates it when it is marked dirty or the rectangle differs
 * from the one it was built for. Setters only mark; the work happens in mesh() or in
 * RebuildDirtyGraphics, which walks a shared list that OnEnable adds to and OnDisable removes
 * from. Marking a graphic also marks the canvas layout dirty.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

namespace {

struct GraphicState
{
    std::vector<Ref<Graphic>> enabled;
    bool installed = false;
};

// Shared by all graphics and raised before use, so 0 stays the version of a graphic that was never
// built.
std::uint64_t lastMeshVersion = 0;

GraphicState& S()
{
    static GraphicState* s = new GraphicState();
    if (!s->installed) {
        // Set before the handler is added, so the list is hooked to the world reset once.
        s->installed = true;
        Application::worldReset().Add([] { S().enabled.clear(); });
    }
    return *s;
}

} // namespace

void Graphic::SetColor(const Color& c)
{
    if (c == color_)
        return;
    color_ = c;
    SetVerticesDirty();
}

void Graphic::SetMaterial(std::shared_ptr<Material> material)
{
    material_ = std::move(material);
    SetVerticesDirty();
}

RectTransform* Graphic::rectTransform() const
{
    return dynamic_cast<RectTransform*>(&transform());
}

Canvas* Graphic::canvas() const
{
    for (SceneObject* o = &gameObject(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>(); c && c->enabled())
            return c;
    return nullptr;
}

float Graphic::DrawnAlpha() const
{
    return color_.a * CanvasGroup::InheritedAlpha(gameObject());
}

void Graphic::SetVerticesDirty()
{
    dirty_ = true;
    Canvas::MarkLayoutDirty();
}

bool Graphic::NeedsRebuild() const
{
    if (dirty_)
        return true;
    RectTransform* rt = rectTransform();
    return rt && rt->rect() != builtRect_;
}

const VertexHelper& Graphic::mesh()
{
    if (NeedsRebuild())
        Rebuild();
    return mesh_;
}

void Graphic::Rebuild()
{
    // Cleared before the mesh is generated, so a SetVerticesDirty call made during population or
    // by a modifier still leads to another rebuild.
    dirty_ = false;
    meshVersion_ = ++lastMeshVersion;
    if (RectTransform* rt = rectTransform())
        builtRect_ = rt->rect();
    mesh_.Clear();
    OnPopulateMesh(mesh_);
    // Modifiers run in component order, each on the previous one's result. One that is not a
    // Behaviour has no enabled flag and runs whenever it is alive.
    for (auto& c : gameObject().components())
        if (auto* modifier = dynamic_cast<IMeshModifier*>(c.get()); modifier && c->IsAlive()) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (!b || b->enabled())
                modifier->ModifyMesh(mesh_);
        }
}

void Graphic::OnPopulateMesh(VertexHelper& vh)
{
    RectTransform* rt = rectTransform();
    if (!rt)
        return;
    Rect r = rt->rect();
    vh.AddQuad(glm::vec2(r.xMin(), r.yMin()), glm::vec2(r.xMax(), r.yMax()), color_, glm::vec2(0.0f), glm::vec2(1.0f));
}

bool Graphic::Raycast(const glm::vec2& screenPoint) const
{
    if (!raycastTarget || !isActiveAndEnabled())
        return false;
    RectTransform* rt = rectTransform();
    Canvas* c = canvas();
    if (!rt || !c)
        return false;
    return rt->ContainsWorldPoint(c->ScreenToWorld(screenPoint));
}

void Graphic::RebuildDirtyGraphics()
{
    auto& list = S().enabled;
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<Graphic>& g) { return !g; }), list.end());
    // A rebuild may create or enable graphics; go over a copy.
    auto copy = list;
    // Checked again per entry, because an earlier rebuild in this loop may have destroyed or
    // disabled a later graphic.
    for (auto& g : copy)
        if (g && g->isActiveAndEnabled() && g->NeedsRebuild())
            g->Rebuild();
}

void Graphic::SetAllVerticesDirty()
{
    for (auto& g : S().enabled)
        if (g)
            g->SetVerticesDirty();
}

void Graphic::Awake()
{
    RectTransform::Ensure(gameObject());
}

void Graphic::OnEnable()
{
    S().enabled.emplace_back(this);
    SetVerticesDirty();
}

void Graphic::OnDisable()
{
    auto& list = S().enabled;
    // Entries whose graphic is already gone are swept out along with this one.
    list.erase(
        std::remove_if(list.begin(), list.end(), [this](const Ref<Graphic>& g) { return !g || g.get() == this; }),
        list.end());
    Canvas::MarkLayoutDirty();
}

} // namespace Engine::UI
