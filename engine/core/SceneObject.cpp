/*
 * Implements the named nodes of a scene: lookup by name, path or tag, activity and layer changes,
 * and destruction. Parent and child links live in the Transform, so hierarchy queries go through
 * it, while World does the creating, attaching and releasing. Destruction runs user hooks that may
 * change the hierarchy midway, so it works on copied weak handles instead of the live lists.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Component.h"
#include "engine/core/Guard.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Engine {

namespace {
// One counter for all objects: readers keep the last value they saw and compare it to notice a
// change.
std::uint64_t g_layerOrActivityVersion = 1;
} // namespace

SceneObject* SceneObject::Create(const std::string& name, SceneObject* parent)
{
    return World::Get().CreateObject(name, parent);
}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int layer)
{
    // Setting the same layer again leaves the version alone, so nothing that depends on it is
    // refreshed needlessly.
    if (layer == layer_)
        return;
    layer_ = layer;
    ++g_layerOrActivityVersion;
}

std::uint64_t SceneObject::layerOrActivityVersion()
{
    return g_layerOrActivityVersion;
}

void SceneObject::NoteLayerOrActivityChange()
{
    ++g_layerOrActivityVersion;
}

SceneObject* SceneObject::Find(const std::string& nameOrPath)
{
    SceneObject* found = nullptr;
    auto slash = nameOrPath.find('/');
    if (slash == std::string::npos) {
        World::Get().ForEachObject(
            [&](SceneObject* o) {
                if (o->name() == nameOrPath) {
                    found = o;
                    return false;
                }
                return true;
            },
            false);
        return found;
    }
    std::string first = nameOrPath.substr(0, slash);
    std::string rest = nameOrPath.substr(slash + 1);
    // For "/root/child" the first split leaves first empty and rest as "root/child"; this second
    // split gives "root" and "child". For "/root" rest ends up empty and the root itself is the
    // hit.
    if (first.empty()) { // "/root/child": from a root
        auto next = rest.find('/');
        first = rest.substr(0, next);
        rest = next == std::string::npos ? "" : rest.substr(next + 1);
    }
    World::Get().ForEachObject(
        [&](SceneObject* o) {
            if (o->parent() || o->name() != first)
                return true;
            SceneObject* hit = rest.empty() ? o : o->FindChild(rest);
            // FindChild also returns inactive objects, so activity is checked here; a miss moves
            // on to the next root of the same name.
            if (hit && hit->activeInHierarchy()) {
                found = hit;
                return false;
            }
            return true;
        },
        false);
    return found;
}

std::vector<SceneObject*> SceneObject::FindGameObjectsWithTag(const std::string& tag)
{
    std::vector<SceneObject*> out;
    World::Get().ForEachObject(
        [&](SceneObject* o) {
            if (o->tag_ == tag)
                out.push_back(o);
            return true;
        },
        false);
    return out;
}

void SceneObject::SetActive(bool active)
{
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    World::Get().RefreshActive(this);
}

SceneObject* SceneObject::parent() const
{
    return transform_->parent_ ? transform_->parent_->owner_ : nullptr;
}

std::vector<SceneObject*> SceneObject::children() const
{
    std::vector<SceneObject*> out;
    out.reserve(transform_->children_.size());
    for (Transform* t : transform_->children_)
        out.push_back(t->owner_);
    return out;
}

SceneObject* SceneObject::FindChild(const std::string& path) const
{
    Transform* t = transform_->Find(path);
    return t ? &t->gameObject() : nullptr;
}

void SceneObject::Attach(std::unique_ptr<Component> component)
{
    World::Get().Attach(this, std::move(component));
}

void SceneObject::ReplaceTransform(std::unique_ptr<Component> transform)
{
    World::Get().ReplaceTransform(this, std::move(transform));
}

// Callers can run hooks over the result even when a hook destroys a listed component, because its
// handle then reads as null.
std::vector<Ref<Component>> RefsOf(const std::vector<std::unique_ptr<Component>>& list, std::size_t from)
{
    std::vector<Ref<Component>> out;
    for (std::size_t i = from; i < list.size(); ++i)
        out.emplace_back(list[i].get());
    return out;
}

std::string SceneObject::ToString() const
{
    return name() + " (GameObject)";
}

// Tears down the whole subtree, children before parent. BeginDestroy lets only the first call
// through, so a hook that destroys this object again returns at once.
void SceneObject::DestroyNow()
{
    if (!BeginDestroy())
        return;
    World& w = World::Get();
    // Children first, then this object's components.
    std::vector<Ref<SceneObject>> kids;
    // The children are copied as handles first, because destroying a child unlinks it from the
    // list being walked, and its hooks may destroy a sibling too.
    for (Transform* t : transform_->children_)
        kids.emplace_back(t->owner_);
    for (auto& k : kids)
        if (k)
            k->DestroyNow();
    // Components already in their own destruction get no second round of hooks.
    std::vector<Ref<Component>> comps;
    for (auto& c : components_)
        if (!c->destroying_) {
            // Marked before any hook runs, so a hook that destroys one of these components fails
            // its BeginDestroy and cannot start a second round.
            c->destroying_ = true;
            comps.emplace_back(c.get());
        }
    // A separate pass from OnDestroy: every OnDisable here runs before the first OnDestroy, so
    // components can still reach each other while being disabled.
    for (auto& c : comps)
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->enabledState_) {
            w.SetEnabledState(b, false);
            Guard("OnDisable", [b] { b->OnDisable(); });
        }
    // A behaviour that never woke gets no OnDestroy.
    for (auto& c : comps)
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->awoken_)
            Guard("OnDestroy", [b] { b->OnDestroy(); });
    // Children made by those hooks go too: none may outlive its parent.
    kids.clear();
    for (Transform* t : transform_->children_)
        kids.emplace_back(t->owner_);
    for (auto& k : kids)
        if (k)
            k->DestroyNow();
    // Walks components_ itself and not the handles, so components skipped above or added by a hook
    // are unregistered and marked dead as well.
    for (auto& c : components_) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get()))
            w.UnregisterBehaviour(b);
        c->MarkDead();
    }
    // Handles must read as null before the memory goes, and no member may be touched after
    // ReleaseObject.
    MarkDead();
    w.RemoveFromParentOrRoots(this);
    w.ReleaseObject(this); // deletes this
}

} // namespace Engine
