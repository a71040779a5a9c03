#pragma once
// Pointer callbacks for behaviours on objects with colliders. The pointer (the mouse, or the first
// touch) is cast from the cameras that draw to the screen, highest depth first; the first camera whose
// viewport holds the pointer and whose ray hits a collider on its culling layers decides the object.
namespace Engine {

class MouseHandler
{
public:
    virtual ~MouseHandler() = default;
    // The press began on this object's collider.
    virtual void OnMouseDown() {}
    // Every frame while the press that began here is held.
    virtual void OnMouseDrag() {}
    // The press that began here ended (wherever the pointer is).
    virtual void OnMouseUp() {}
    // The press that began here ended over the same object.
    virtual void OnMouseUpAsButton() {}
};

} // namespace Engine
