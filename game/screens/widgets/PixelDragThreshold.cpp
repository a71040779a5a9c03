/*
 * Converts a drag length in centimetres to pixels and writes it to the event system, keeping the
 * earlier value for restoring. The listener below forwards drag events and tracks whether a drag
 * is running.
 */
#include "game/screens/widgets/PixelDragThreshold.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/EventSystem.h"

namespace Game::UI {

int PixelDragThreshold::DragThreshold = 0;

int PixelDragThreshold::ThresholdFor(float centimetres, float dpi)
{
    // 0.5 cm at 300 dpi is 59.05, cut to 59; a reported 160 dpi gives the same.
    return static_cast<int>(centimetres * std::max(dpi, MIN_DPI) / inchToCm);
}

void PixelDragThreshold::Start()
{
    if (!eventSystem)
        eventSystem = gameObject().GetComponent<Engine::UI::EventSystem>();
    // Must precede SetDragThreshold, which overwrites this value.
    if (auto* es = eventSystem.get())
        prevPixelDragThreshold = es->pixelDragThreshold;
    SetDragThreshold();
}

void PixelDragThreshold::SetDragThreshold()
{
    auto* es = eventSystem.get();
    if (!es)
        return;
    DragThreshold = ThresholdFor(dragThresholdCM, Engine::Screen::dpi());
    es->pixelDragThreshold = DragThreshold;
}

void PixelDragThreshold::SetPrevPixelDragThreshold()
{
    if (auto* es = eventSystem.get())
        es->pixelDragThreshold = prevPixelDragThreshold;
}

void DragEventsListener::OnBeginDrag(Engine::UI::PointerEventData& e)
{
    // Set before the handlers run, so they already see the new state.
    Dragging = true;
    onBeginDrag.Invoke(e);
}

void DragEventsListener::OnEndDrag(Engine::UI::PointerEventData& e)
{
    Dragging = false;
    onEndDrag.Invoke(e);
}

} // namespace Game::UI
