#pragma once
// The game's effect subtasks: tweens, material changes, stage animations, shakes, thrown objects and rewards.
#include "game/tasks/common/SubTaskSupport.h"

namespace Game::Tasks::Effects {

LIBRARY_SUBTASK(TweenPositionSubTask, false)
};
LIBRARY_SUBTASK(TweenLocalPositionSubTask, false)
}
;
LIBRARY_SUBTASK(TweenLocalScaleSubTask, false)
}
;
LIBRARY_SUBTASK(TweenMaterialsSubTask, false)
}
;
LIBRARY_SUBTASK(ChangeMaterialsTextureSubTask, true)
}
;
LIBRARY_SUBTASK(AnimateStageSubTask, false)
}
;
LIBRARY_SUBTASK(RotateCameraAnimationSubTask, false)
}
;
LIBRARY_SUBTASK(ShakeCameraSubTask, false)
}
;
LIBRARY_SUBTASK(ShakeSubTask, false)
}
;
LIBRARY_SUBTASK(ThrowObjectTask, false)
}
;
LIBRARY_SUBTASK(ShowRewardFxSubTask, false)
}
;
LIBRARY_SUBTASK(CreateRewardItemSubTask, true)
}
;

// The lift of the arc at share t of the flight, for a maximum height h.
float ArcHeight(float t, float maxHeight);

} // namespace Game::Tasks::Effects
