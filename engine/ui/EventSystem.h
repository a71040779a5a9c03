#pragma once
// Routes touches and the mouse to the interface: each frame (in the input phase) every pointer is hit
// tested against the graphics of the enabled root canvases (higher sorting order first, then the last
// drawn first: later siblings lie over earlier ones), skipping graphics under a canvas group that
// does not block raycasts. The top hit gets enter and exit, down, up and click, and the nearest drag
// handler above it gets potential drag, then begin drag once the pointer moved pixelDragThreshold
// pixels from the press, drag with deltas, and end drag.
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerEventData.h"

namespace Engine::UI {

class EventSystem : public Behaviour
{
public:
    std::string TypeName() const override { return "EventSystem"; }

    // The enabled event system (the last one enabled), or none.
    static EventSystem* current();

    int pixelDragThreshold = 10;
    // Seconds between presses that still count as one more click.
    float multiClickTime = 0.3f;

    SceneObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(SceneObject* object);

    // Whether the pointer (finger id, or -1 for the mouse or any pointer) is over an interface graphic.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // Every graphic under the screen point, top first.
    static std::vector<RaycastResult> RaycastAll(const glm::vec2& screenPoint);
    // The data of a pointer being followed, if any.
    const PointerEventData* GetPointerData(int pointerId) const;

    // One pass over the current touches and the mouse (the frame hook calls it).
    void Process();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ProcessPress(PointerEventData& data, bool pressed, bool released);
    void ProcessMove(PointerEventData& data);
    void ProcessDrag(PointerEventData& data);
    void HandleEnterExit(PointerEventData& data, SceneObject* target);
    void ReleasePointer(PointerEventData& data);
    void CancelAll();

    struct Pointer
    {
        PointerEventData data;
        // Released this frame; forgotten at the next pass.
        bool released = false;
    };
    std::map<int, Pointer> pointers_;
    Ref<SceneObject> selected_;
};

} // namespace Engine::UI
