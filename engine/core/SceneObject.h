#pragma once
// Scene objects: named nodes of a scene with a transform and components.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {

class Component;
class Transform;
class Scene;

class SceneObject : public Object
{
public:
    // Creates an active object, a root of the active scene or a child of parent.
    static SceneObject* Create(const std::string& name, SceneObject* parent = nullptr);
    // The same with a transform of another type (a rect transform).
    template <typename TTransform>
    static SceneObject* CreateWith(const std::string& name, SceneObject* parent = nullptr);
    // The first active object with that name, or a path "a/b" from a root; none if there is none.
    static SceneObject* Find(const std::string& nameOrPath);
    static std::vector<SceneObject*> FindGameObjectsWithTag(const std::string& tag);

    ~SceneObject() override;

    const std::string& tag() const { return tag_; }
    void SetTag(const std::string& tag) { tag_ = tag; }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);
    // Changes whenever some object's layer or activity in the hierarchy changes (what draws it may then change).
    static std::uint64_t layerOrActivityVersion();
    static void NoteLayerOrActivityChange();

    void SetActive(bool active);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }

    Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }
    SceneObject* parent() const;
    std::vector<SceneObject*> children() const;
    // A child by name or by a path "a/b" of names below this object; inactive objects included.
    SceneObject* FindChild(const std::string& path) const;

    template <typename T, typename... Args> T* AddComponent(Args&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        if constexpr (std::is_base_of_v<Transform, T>)
            ReplaceTransform(std::move(component));
        else
            Attach(std::move(component));
        return raw;
    }
    template <typename T> T* GetComponent() const
    {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive())
                return t;
        return nullptr;
    }
    template <typename T> std::vector<T*> GetComponents() const
    {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive())
                out.push_back(t);
        return out;
    }
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !activeInHierarchy_)
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (SceneObject* child : children())
            if (T* t = child->GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <typename T> T* GetComponentInParent() const
    {
        for (const SceneObject* o = this; o; o = o->parent())
            if (T* t = o->GetComponent<T>())
                return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    std::string ToString() const override;
    std::string TypeName() const override { return "GameObject"; }

protected:
    void DestroyNow() override;

private:
    friend class World;
    friend class Component;
    friend class Transform;
    SceneObject() = default;
    void Attach(std::unique_ptr<Component> component);
    void ReplaceTransform(std::unique_ptr<Component> transform);
    template <typename T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const
    {
        if (!includeInactive && !activeInHierarchy_)
            return;
        for (T* t : GetComponents<T>())
            out.push_back(t);
        for (SceneObject* child : children())
            child->CollectInChildren<T>(out, includeInactive);
    }

    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

template <typename TTransform> SceneObject* SceneObject::CreateWith(const std::string& name, SceneObject* parent)
{
    SceneObject* o = Create(name, parent);
    o->AddComponent<TTransform>();
    return o;
}

template <typename T> T* Component::GetComponent() const
{
    return owner_->GetComponent<T>();
}

// Weak handles to a list of owned components.
std::vector<Ref<Component>> RefsOf(const std::vector<std::unique_ptr<Component>>& list, std::size_t from = 0);

} // namespace Engine
