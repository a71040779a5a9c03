/*
 * Each handler raises its own event before passing the pointer to the base scroll view, so
 * listeners see Dragging already updated but the base not yet.
 */
#include "game/screens/widgets/SlideViewScrollRect.h"

namespace Game::UI {

void SlideViewScrollRect::OnBeginDrag(Engine::UI::PointerEventData& e)
{
    Dragging = true;
    BeginDrag.Invoke();
    ScrollRect::OnBeginDrag(e);
}

void SlideViewScrollRect::OnDrag(Engine::UI::PointerEventData& e)
{
    Drag.Invoke();
    ScrollRect::OnDrag(e);
}

void SlideViewScrollRect::OnEndDrag(Engine::UI::PointerEventData& e)
{
    Dragging = false;
    EndDrag.Invoke();
    ScrollRect::OnEndDrag(e);
}

} // namespace Game::UI
