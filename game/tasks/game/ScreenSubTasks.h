#pragma once
// The game's subtasks on screens, popups, dialogues, the main screen, drag threshold and world input.
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/tasks/common/SubTaskSupport.h"

namespace Corvane::UI {
class UIManager;
class UIScreen;
} // namespace Corvane::UI

namespace Game::Tasks {
class IMainScreen;
class IPixelDragThreshold;
} // namespace Game::Tasks

namespace Game::Tasks::Popups {

LIBRARY_SUBTASK(ShowPopupSubTask, false)
bool completed = false;
};

LIBRARY_SUBTASK(ShowDialogSubTask, false)
bool completed = false;
}
;

LIBRARY_SUBTASK(WaitPopupOpenSubTask, false)
void Cancel() override;
~WaitPopupOpenSubTask() override;
bool completed = false;
std::string popupName;

private:
void Unsubscribe();
Engine::Ref<Corvane::UI::UIManager> manager_;
Engine::EventToken token_ = 0;
}
;

LIBRARY_SUBTASK(CloseAllPopupsSubTask, true)
}
;

LIBRARY_SUBTASK(CreateBlockerSubTask, true)
Engine::Color BlockerBlack{0.0f, 0.0f, 0.0f, 0.5f};
}
;

} // namespace Game::Tasks::Popups

namespace Game::Tasks {

LIBRARY_SUBTASK(CloseSubScreenSubTask, true)
};
LIBRARY_SUBTASK(SetHudButtonStateSubTask, true)
}
;
LIBRARY_SUBTASK(SetUIGroupStateSubTask, true)
}
;
LIBRARY_SUBTASK(SetSlideViewEnabledSubTask, true)
}
;
LIBRARY_SUBTASK(SetStateNotificationsCounterSubTask, true)
}
;

LIBRARY_SUBTASK(WaitSubscreenSubTask, false)
void Cancel() override;
~WaitSubscreenSubTask() override;
bool Completed() const
{
    return completed_;
}
const std::string& SubscreenName() const
{
    return subscreenName_;
}

private:
void Unsubscribe();
bool completed_ = false;
std::string subscreenName_;
Engine::Ref<Corvane::UI::UIScreen> screen_;
IMainScreen* mainScreen = nullptr;
Engine::EventToken token_ = 0;
}
;

LIBRARY_SUBTASK(ShowInternalRatePopupSubTask, true)
}
;
LIBRARY_SUBTASK(OpenDeepLinkSubTask, false)
}
;
LIBRARY_SUBTASK(SetPixelDragThresholdSubTask, true)
}
;
LIBRARY_SUBTASK(SetInputEnabledSubTask, true)
}
;

} // namespace Game::Tasks
