/*
 * Relays the UI manager's two show events to this object's own events, wrapping the arguments in a
 * Value. Both handlers capture this, so the destructor has to remove them by token, which it can
 * do only while the manager lives.
 */
#include "tasks/engine/triggers/UIManagerScreenEvents.h"

namespace Corvane::TaskTriggers {

UIManagerScreenEvents::UIManagerScreenEvents(UI::UIManager& manager) : manager_(&manager)
{
    screenToken_ = manager.OnShowScreen.Add([this](UI::UIManager* sender, const UI::Events::ShowScreenEventArgs& args) {
        onShowScreen_.Invoke(sender, Tasks::Value(args));
    });
    popupToken_ = manager.OnShowPopup.Add([this](UI::UIManager* sender, const UI::Events::ShowPopupEventArgs& args) {
        onShowPopup_.Invoke(sender, Tasks::Value(args));
    });
}

UIManagerScreenEvents::~UIManagerScreenEvents()
{
    if (UI::UIManager* manager = manager_.get()) {
        manager->OnShowScreen.Remove(screenToken_);
        manager->OnShowPopup.Remove(popupToken_);
    }
}

} // namespace Corvane::TaskTriggers
