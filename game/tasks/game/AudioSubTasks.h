#pragma once
// The game's subtasks for sounds and music, the sky, the glitch effect, background colours, animable
// components and positions.
#include "game/tasks/common/SubTaskSupport.h"

namespace Game::Tasks {

LIBRARY_SUBTASK(PlayFxSubTask, true)
};
LIBRARY_SUBTASK(PlayMusicSubTask, true)
}
;
LIBRARY_SUBTASK(PlayMusicFadeInOutTask, true)
}
;
LIBRARY_SUBTASK(SetSkyboxSubTask, true)
}
;
LIBRARY_SUBTASK(ShowGlitchSubTask, false)
// The glitch time of the current run.
float duration = 1;
}
;
LIBRARY_SUBTASK(SetBackgroundFaderColorsSubTask, true)
}
;
LIBRARY_SUBTASK(RunAnimableTweenSubTask, false)
}
;
LIBRARY_SUBTASK(AnimAnimableComponentSubTask, false)
}
;
LIBRARY_SUBTASK(GetAnimableComponentGOSubTask, true)
}
;
LIBRARY_SUBTASK(GetPositionSubTask, true)
}
;

} // namespace Game::Tasks
