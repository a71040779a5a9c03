#pragma once
// The game's subtasks on the island map, the capsules, the running challenge, the game state and the player.
#include <memory>

#include "engine/core/Event.h"
#include "game/tasks/common/SubTaskSupport.h"

namespace Game::PlayerData {
class PlayerMap;
class PlayerCapsules;
} // namespace Game::PlayerData

namespace Game::Tasks {

LIBRARY_SUBTASK(ScrollMapSubTask, false)
};

LIBRARY_SUBTASK(WaitStageChangeStateSubTask, false)
void Cancel() override;
~WaitStageChangeStateSubTask() override;
bool Completed() const
{
    return completed_;
}

private:
void Unsubscribe();
std::string state;
std::string stageId;
std::weak_ptr<PlayerData::PlayerMap> map;
bool completed_ = false;
Engine::EventToken activatedToken_ = 0;
Engine::EventToken completedToken_ = 0;
}
;

LIBRARY_SUBTASK(GetNextStageSubTask, true)
}
;

LIBRARY_SUBTASK(WaitCapsuleChangeStateSubTask, false)
void Cancel() override;
~WaitCapsuleChangeStateSubTask() override;

private:
void Unsubscribe();
std::string newStateName;
bool completed = false;
std::weak_ptr<PlayerData::PlayerCapsules> capsules_;
Engine::EventToken token_ = 0;
}
;

LIBRARY_SUBTASK(ShowGameplaySubTask, true)
}
;
LIBRARY_SUBTASK(SetGameplayStateSubTask, true)
}
;
LIBRARY_SUBTASK(ShowNextPlatformSubTask, true)
}
;
LIBRARY_SUBTASK(WaitEnterGameplaySubTask, false)
}
;
LIBRARY_SUBTASK(WaitMainStateStartPostChallengeActionsSubTask, false)
}
;
LIBRARY_SUBTASK(WaitMainStateFinishPostChallengeActionsSubTask, false)
}
;
LIBRARY_SUBTASK(GetUserNameSubTask, true)
}
;
LIBRARY_SUBTASK(ClearSessionFlagSubTask, true)
}
;

} // namespace Game::Tasks
