#pragma once
#include "engine/core/Object.h"
#include "presentation/ui/UIManager.h"
#include "tasks/engine/triggers/IScreenEvents.h"

namespace Corvane::TaskTriggers {

// The UI manager's OnShowScreen and OnShowPopup, passed on with their arguments in a Value (a shared copy of
// the ShowScreenEventArgs or ShowPopupEventArgs).
class UIManagerScreenEvents : public IScreenEvents
{
public:
    explicit UIManagerScreenEvents(UI::UIManager& manager);
    // Leaves the UI manager's events, when it still exists.
    ~UIManagerScreenEvents() override;
    UIManagerScreenEvents(const UIManagerScreenEvents&) = delete;
    UIManagerScreenEvents& operator=(const UIManagerScreenEvents&) = delete;

    ShowEvent& OnShowScreen() override { return onShowScreen_; }
    ShowEvent& OnShowPopup() override { return onShowPopup_; }

private:
    Engine::Ref<UI::UIManager> manager_;
    Engine::EventToken screenToken_ = 0;
    Engine::EventToken popupToken_ = 0;
    ShowEvent onShowScreen_;
    ShowEvent onShowPopup_;
};

} // namespace Corvane::TaskTriggers
