#pragma once
#include "engine/core/Event.h"
#include "tasks/engine/runtime/TaskValue.h"

namespace Corvane::TaskTriggers {

// The show events of screens and popups that the trigger service listens to: handlers receive the sender
// and the show event's arguments.
class IScreenEvents
{
public:
    using ShowEvent = Engine::Event<const void*, const Tasks::Value&>;

    virtual ~IScreenEvents() = default;
    virtual ShowEvent& OnShowScreen() = 0;
    virtual ShowEvent& OnShowPopup() = 0;
};

} // namespace Corvane::TaskTriggers
