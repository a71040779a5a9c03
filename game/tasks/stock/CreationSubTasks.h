#pragma once
// Subtasks that create and destroy scene objects.
#include "game/tasks/common/SubTaskSupport.h"

namespace Corvane::Tasks::Subtasks::Engine {

LIBRARY_SUBTASK(CreateTemplateSubTask, true)
virtual std::string GetTemplatePath() const;
};

LIBRARY_SUBTASK(CreateTemplatesSubTask, true)
virtual std::string GetTemplateName() const;
}
;

LIBRARY_SUBTASK(CreateDelayedTemplateSubTask, false)
virtual std::string GetTemplateName() const;
// The delay of the last run.
float initialDelay = 0;
}
;

LIBRARY_SUBTASK(CreateEmptySceneObjectSubTask, true)
}
;

LIBRARY_SUBTASK(LoadResourceSubTask, true)
}
;

} // namespace Corvane::Tasks::Subtasks::Engine

namespace Corvane::Tasks::Subtasks::Misc {

LIBRARY_SUBTASK(DestroyEngineObjectSubTask, true)
void Skip() override;

private:
void DestroyTarget();
};

} // namespace Corvane::Tasks::Subtasks::Misc
