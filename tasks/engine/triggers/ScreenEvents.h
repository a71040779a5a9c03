#pragma once
#include <memory>

#include "tasks/engine/triggers/IScreenEvents.h"

namespace Corvane::TaskTriggers {

// The process's screen and popup show events: the game forwards the UI manager's OnShowScreen and
// OnShowPopup here, with the show event's arguments wrapped in a Value.
class ScreenEvents : public IScreenEvents
{
public:
    static const std::shared_ptr<ScreenEvents>& Instance();

    ShowEvent& OnShowScreen() override { return onShowScreen_; }
    ShowEvent& OnShowPopup() override { return onShowPopup_; }

private:
    ShowEvent onShowScreen_;
    ShowEvent onShowPopup_;
};

} // namespace Corvane::TaskTriggers
