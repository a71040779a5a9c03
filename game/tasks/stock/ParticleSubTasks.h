#pragma once
// Subtasks that spawn, stop and clean up particle effects.
#include "game/tasks/common/SubTaskSupport.h"

namespace Corvane::Tasks::Subtasks::Misc {

LIBRARY_SUBTASK(SpawnParticlesSubTask, false)
};
LIBRARY_SUBTASK(SpawnSinlgeParticleSubTask, false)
}
;

} // namespace Corvane::Tasks::Subtasks::Misc

namespace Corvane::Tasks::Subtasks::Engine {

LIBRARY_SUBTASK(StopParticleSystemSubTask, false)
};
LIBRARY_SUBTASK(SetParticleSystemSimulationSpaceSubTask, false)
}
;
LIBRARY_SUBTASK(DestroyParticlesOnDead, false)
}
;

} // namespace Corvane::Tasks::Subtasks::Engine
