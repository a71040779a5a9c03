#pragma once
// Subtasks that place, turn, scale and re-parent scene objects, and vector arithmetic.
#include "game/tasks/common/SubTaskSupport.h"

namespace Corvane::Tasks::Subtasks::Engine {

LIBRARY_SUBTASK(SetPositionSubTask, true)
};
LIBRARY_SUBTASK(AddPositionSubTask, true)
}
;
LIBRARY_SUBTASK(SetLocalRotationSubTask, true)
}
;
LIBRARY_SUBTASK(SetLocalScaleSubTask, true)
}
;
LIBRARY_SUBTASK(SetParentSubTask, true)
}
;
LIBRARY_SUBTASK(TransformLookAtSubTask, false)
}
;
LIBRARY_SUBTASK(IncrementVector3SubTask, true)
}
;
LIBRARY_SUBTASK(MultiplyVector3SubTask, true)
}
;
LIBRARY_SUBTASK(IncrementQuaternionSubTask, true)
}
;

} // namespace Corvane::Tasks::Subtasks::Engine
