#pragma once
// Makes the distance a finger travels before a touch becomes a drag the same physical length on every
// screen, and the small drag-event relay of scene controls.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEventData.h"
#include "game/contracts/GameServices.h"

namespace Engine::UI {
class EventSystem;
} // namespace Engine::UI

namespace Game::UI {

class PixelDragThreshold : public Engine::Behaviour, public Tasks::IPixelDragThreshold
{
public:
    static constexpr float inchToCm = 2.54f;
    // Devices that report fewer dots per inch are treated as this dense.
    static constexpr float MIN_DPI = 300.0f;

    std::string TypeName() const override { return "PixelDragThreshold"; }

    float dragThresholdCM = 0.5f;
    Engine::Ref<Engine::UI::EventSystem> eventSystem;

    // The last threshold computed, in pixels.
    static int DragThreshold;
    // Pixels for a length at a density (the floor above applied).
    static int ThresholdFor(float centimetres, float dpi);

    void Start() override;
    void SetDragThreshold();
    void SetPrevPixelDragThreshold() override;
    void ResetPixelDragThreshold() override { SetDragThreshold(); }
    int PrevPixelDragThreshold() const { return prevPixelDragThreshold; }

private:
    int prevPixelDragThreshold = 0;
};

// Relays a control's drag events to handlers set in the scene.
class DragEventsListener : public Engine::Behaviour,
                           public Engine::UI::IInitializePotentialDragHandler,
                           public Engine::UI::IBeginDragHandler,
                           public Engine::UI::IDragHandler,
                           public Engine::UI::IEndDragHandler
{
public:
    std::string TypeName() const override { return "DragEventsListener"; }

    Engine::Event<Engine::UI::PointerEventData&> onInitializePotentialDrag, onBeginDrag, onDrag, onEndDrag;
    bool Dragging = false;

    void OnInitializePotentialDrag(Engine::UI::PointerEventData& e) override { onInitializePotentialDrag.Invoke(e); }
    void OnBeginDrag(Engine::UI::PointerEventData& e) override;
    void OnDrag(Engine::UI::PointerEventData& e) override { onDrag.Invoke(e); }
    void OnEndDrag(Engine::UI::PointerEventData& e) override;
};

} // namespace Game::UI
