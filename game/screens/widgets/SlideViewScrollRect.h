#pragma once
// The toolkit's scroll view with a dragging flag and drag events other widgets listen to.
#include <string>

#include "engine/core/Event.h"
#include "engine/ui/ScrollRect.h"

namespace Game::UI {

class SlideViewScrollRect : public Engine::UI::ScrollRect
{
public:
    using BeginDragEventHandler = Engine::Event<>;
    using DragEventHandler = Engine::Event<>;
    using EndDragEventHandler = Engine::Event<>;

    std::string TypeName() const override { return "SlideViewScrollRect"; }

    bool Dragging = false;
    BeginDragEventHandler BeginDrag;
    DragEventHandler Drag;
    EndDragEventHandler EndDrag;

    void OnBeginDrag(Engine::UI::PointerEventData& e) override;
    void OnDrag(Engine::UI::PointerEventData& e) override;
    void OnEndDrag(Engine::UI::PointerEventData& e) override;
};

} // namespace Game::UI
