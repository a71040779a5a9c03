#pragma once
// Subtasks on components, active flags, names, layers, children, the main camera, collisions, material
// colours and animator states.
#include "game/tasks/common/SubTaskSupport.h"

namespace Engine {
class Material;
}

namespace Corvane::Tasks::Subtasks::Engine {

LIBRARY_SUBTASK(AddComponentSubTask, true)
};
LIBRARY_SUBTASK(GetComponentSubTask, true)
}
;
LIBRARY_SUBTASK(DestroyComponentSubTask, true)
}
;
LIBRARY_SUBTASK(DestroyComponentsSubTask, true)
}
;
LIBRARY_SUBTASK(SetComponentPropertySubTask, true)
}
;
LIBRARY_SUBTASK(SetActiveSubTask, true)
}
;
LIBRARY_SUBTASK(SetLayerSubTask, false)
}
;
LIBRARY_SUBTASK(SetSceneObjectNameSubTask, true)
}
;
LIBRARY_SUBTASK(GetMainCameraSubTask, true)
}
;
LIBRARY_SUBTASK(IgnoreCollisionSubTask, true)
}
;
LIBRARY_SUBTASK(SetShaderColorSubTask, false)
}
;
LIBRARY_SUBTASK(PlayEngineAnimationSubTask, false)
}
;

} // namespace Corvane::Tasks::Subtasks::Engine

namespace Corvane::Tasks::Subtasks::Misc {

LIBRARY_SUBTASK(GetChildSubTask, true)
};

} // namespace Corvane::Tasks::Subtasks::Misc

namespace Corvane::Tasks::Library {
// The material of a value: a material itself, else the own material of the first renderer in the scene
// object (of a component) and its descendants; null for anything else.
::Engine::Material* MaterialOf(const ::Engine::Reflect::Value& value);
} // namespace Corvane::Tasks::Library
