#pragma once
#include <memory>

#include "tasks/engine/triggers/IScreenEvents.h"

namespace Corvane::TaskTriggers {

// The process's own screen and popup show events, which the trigger service hears when there is no UI
// manager in the scene (headless tools, tests); the arguments are wrapped in a Value.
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
