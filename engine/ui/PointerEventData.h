#pragma once
// What the event system tells pointer handlers, and the handler interfaces a component implements
// to receive pointer events.
#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace Engine::UI {

class Graphic;

struct RaycastResult
{
    Ref<SceneObject> gameObject;
    Ref<Graphic> graphic;
    // Position in screen pixels.
    glm::vec2 screenPosition{0.0f};
    int depth = 0;
    bool isValid() const { return static_cast<bool>(gameObject); }
};

struct PointerEventData
{
    enum class InputButton
    {
        Left,
        Right,
        Middle,
    };

    // A touch's finger id, or -1 for the mouse.
    int pointerId = -1;
    InputButton button = InputButton::Left;
    // Screen pixels from the bottom left.
    glm::vec2 position{0.0f};
    // Movement since the last event of this pointer.
    glm::vec2 delta{0.0f};
    glm::vec2 pressPosition{0.0f};
    glm::vec2 scrollDelta{0.0f};
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // The object under the pointer that received enter.
    Ref<SceneObject> pointerEnter;
    // The handler of the press (down or click), and the object the press hit.
    Ref<SceneObject> pointerPress;
    Ref<SceneObject> rawPointerPress;
    Ref<SceneObject> lastPress;
    // The handler of the drag.
    Ref<SceneObject> pointerDrag;
    bool eligibleForClick = false;
    bool dragging = false;
    // When false, a drag begins at the first movement.
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0;
    bool used = false;

    void Use() { used = true; }
    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

class IPointerEnterHandler
{
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler
{
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler
{
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler
{
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler
{
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
// Sent at the press to the object that would be dragged, before any threshold is passed.
class IInitializePotentialDragHandler
{
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler
{
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler
{
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler
{
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IScrollHandler
{
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};

// Selection: the event system selects the nearest select handler above a pressed object.
class ISelectHandler
{
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler
{
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

// Finding and calling handlers on scene objects. Only enabled behaviours on active objects handle.
class ExecuteEvents
{
public:
    template <typename Handler> static bool CanHandle(const SceneObject& object)
    {
        return FirstHandler<Handler>(object) != nullptr;
    }
    // The object itself or the nearest parent that handles the event.
    template <typename Handler> static SceneObject* GetEventHandler(SceneObject* object)
    {
        for (SceneObject* o = object; o; o = o->parent())
            if (CanHandle<Handler>(*o))
                return o;
        return nullptr;
    }
    // Calls fn on every handler of the object (in component order); false when there was none.
    template <typename Handler, typename Fn> static bool Execute(SceneObject* object, Fn fn)
    {
        if (!object || !object->activeInHierarchy())
            return false;
        std::vector<Ref<Component>> comps = RefsOf(object->components());
        bool handled = false;
        for (auto& ref : comps) {
            Component* c = ref.get();
            if (!c || !Handles(c))
                continue;
            if (auto* h = dynamic_cast<Handler*>(c)) {
                handled = true;
                fn(*h);
            }
        }
        return handled;
    }
    // Execute on the object or the nearest parent that handles; that object, or none.
    template <typename Handler, typename Fn> static SceneObject* ExecuteHierarchy(SceneObject* object, Fn fn)
    {
        SceneObject* target = GetEventHandler<Handler>(object);
        if (target)
            Execute<Handler>(target, fn);
        return target;
    }

private:
    static bool Handles(const Component* c)
    {
        auto* b = dynamic_cast<const Behaviour*>(c);
        return b && b->IsAlive() && b->isActiveAndEnabled();
    }
    template <typename Handler> static Handler* FirstHandler(const SceneObject& object)
    {
        if (!object.activeInHierarchy())
            return nullptr;
        for (auto& c : object.components())
            if (auto* h = dynamic_cast<Handler*>(c.get()); h && Handles(c.get()))
                return h;
        return nullptr;
    }
};

} // namespace Engine::UI
