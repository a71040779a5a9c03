/*
 * Keeps the list of views in step with the data items that callers add and remove. Adding shows
 * the list, builds a view, places it under the container, records it and only then gives it its
 * data. Removing takes the view out of the record and destroys it. Subclasses decide how views are
 * made and destroyed.
 */
#pragma once
// A list view that keeps one item view per data item under a container (a direct child of the
// list's object). ItemUI<T> is the item view base; the template form copies an item template.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"

namespace Corvane::UI {

template <typename T> class ItemUI : public Engine::Behaviour
{
public:
    T item{};
    const T& Item() const { return item; }
    // Stores the value first, so OnInit can already read it through item.
    void Init(const T& value)
    {
        item = value;
        OnInit();
    }

protected:
    virtual void OnInit() = 0;
};

template <typename ItemT, typename ItemUIT> class ItemsContainerUI : public Engine::Behaviour
{
public:
    Engine::Ref<Engine::Transform> container;
    bool removeItemsOnDisable = true;

    const std::vector<Engine::Ref<ItemUIT>>& UIItems() const { return uiItems; }

    // Returns the first live view whose item equals the value, so ItemT needs an == operator. With
    // equal items in the list, the later ones are not reachable this way.
    ItemUIT* GetUIItem(const ItemT& value) const
    {
        for (auto& view : uiItems)
            if (view && view->Item() == value)
                return view.get();
        return nullptr;
    }
    void Show()
    {
        if (!gameObject().activeSelf())
            gameObject().SetActive(true);
    }
    // With removeItemsOnDisable set, hiding also empties the list through OnDisable, so items have
    // to be given again when it is next shown.
    void Hide()
    {
        if (gameObject().activeSelf())
            gameObject().SetActive(false);
    }
    // Old views go first, so the list shows exactly the given items, in their order. An empty
    // vector leaves an empty list that is still shown.
    void ShowWithItems(const std::vector<ItemT>& items)
    {
        RemoveAllItems();
        AddItems(items);
    }
    void AddItems(const std::vector<ItemT>& items)
    {
        Show();
        for (const ItemT& i : items)
            AddItem(i);
    }
    void AddItem(const ItemT& value) { Insert(value, -1); }
    void InsertItem(const ItemT& value, int index) { Insert(value, index); }
    // Removes one view at most: of two equal items the second stays. An unknown value is ignored.
    void RemoveItem(const ItemT& value)
    {
        ItemUIT* view = GetUIItem(value);
        if (!view)
            return;
        // The entry is erased before the view is destroyed, so the list does not refer to a view
        // on its way out.
        uiItems.erase(std::remove_if(uiItems.begin(), uiItems.end(),
                                     [view](const Engine::Ref<ItemUIT>& v) { return v.get() == view; }),
                      uiItems.end());
        DestroyUIItem(view);
    }
    void RemoveAllItems()
    {
        // Runs from last to first and skips views that were already destroyed elsewhere.
        for (auto it = uiItems.rbegin(); it != uiItems.rend(); ++it)
            if (ItemUIT* view = it->get())
                DestroyUIItem(view);
        uiItems.clear();
    }

    void Awake() override
    {
        Engine::Transform* c = container.get();
        if (!c) {
            Engine::Debug::LogError("Missing container", ToString());
            return;
        }
        if (c->parent() != &transform()) {
            Engine::Debug::LogError("Container must be a direct child", ToString());
            return;
        }
        // Placeholder items of the template go away.
        auto children = c->children();
        // Works on a copy of the child list, since destroying a child changes the original.
        // Immediate removal also keeps placeholders from shifting the sibling indexes of real
        // items.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            Engine::Object::DestroyImmediate(&(*it)->gameObject());
    }
    void OnDisable() override
    {
        if (removeItemsOnDisable)
            RemoveAllItems();
    }

protected:
    virtual void InitUIItem(ItemUIT& view, const ItemT& value) { view.Init(value); }
    // May return null when no view can be made; Insert then adds nothing.
    virtual ItemUIT* BuildUIForItem(const ItemT& value) = 0;
    virtual void DestroyUIItem(ItemUIT* view) = 0;

    std::vector<Engine::Ref<ItemUIT>> uiItems;

private:
    // A negative index means append. Any other index sets both the place among the container's
    // children and the place in uiItems.
    void Insert(const ItemT& value, int index)
    {
        Show();
        ItemUIT* view = BuildUIForItem(value);
        if (!view)
            return;
        Engine::Ref<ItemUIT> ref(view);
        view->transform().SetLocalScale(glm::vec3(1.0f));
        if (Engine::Transform* c = container.get())
            view->transform().SetParent(c, false);
        if (index >= 0) {
            view->transform().SetSiblingIndex(index);
            // Limits the list position to the end: with 5 views, index 9 inserts at 5, while index
            // 2 moves the views from 2 onward back by one.
            std::size_t at = std::min(static_cast<std::size_t>(index), uiItems.size());
            uiItems.insert(uiItems.begin() + static_cast<std::ptrdiff_t>(at), ref);
        } else {
            uiItems.push_back(ref);
        }
        // Comes last, so OnInit runs on a view that is already in place and listed.
        InitUIItem(*view, value);
    }
};

// Makes each view by copying one template, so a concrete list only has to name its item and view
// types.
template <typename ItemT, typename ItemUIT> class ItemsContainerFromTemplateUI : public ItemsContainerUI<ItemT, ItemUIT>
{
public:
    // The item view template; its copy must carry an ItemUIT.
    std::shared_ptr<Engine::Template> uiItemTemplate;

protected:
    ItemUIT* BuildUIForItem(const ItemT&) override
    {
        if (!uiItemTemplate) {
            Engine::Debug::LogError("Missing item template", this->ToString());
            return nullptr;
        }
        Engine::SceneObject* copy = Engine::Instantiate(*uiItemTemplate);
        if (!copy)
            return nullptr;
        // Only the copy's top object is searched, so a view component on a child does not count.
        auto* view = copy->GetComponent<ItemUIT>();
        if (!view) {
            Engine::Debug::LogError("Item template " + uiItemTemplate->name() + " has no item view");
            Engine::Object::DestroyImmediate(copy);
        }
        return view;
    }
    void DestroyUIItem(ItemUIT* view) override
    {
        // The view may already be gone, for example when its object was destroyed from outside.
        if (view && view->IsAlive())
            Engine::Object::Destroy(&view->gameObject());
    }
};

} // namespace Corvane::UI
