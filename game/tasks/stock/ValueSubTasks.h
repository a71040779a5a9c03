#pragma once
// Subtasks that compute values: arithmetic, texts, identity tests, arrays, dictionaries, members.
#include "game/tasks/common/SubTaskSupport.h"

namespace Corvane::Tasks::Subtasks::Misc {

LIBRARY_SUBTASK(CalcSubTask, false)
// a op b with 32-bit wrap-around for sums, differences and products.
static float Calc(const std::string& op, std::int32_t a, std::int32_t b);
};
LIBRARY_SUBTASK(ConcatStringsSubTask, true)
}
;
LIBRARY_SUBTASK(FormatStringsSubTask, true)
}
;
LIBRARY_SUBTASK(CompareObjectsSubTask, true)
}
;
LIBRARY_SUBTASK(IsNullSubTask, true)
}
;
LIBRARY_SUBTASK(CreateDictionarySubTask, true)
}
;
LIBRARY_SUBTASK(GetValueSubTask, true)
}
;
LIBRARY_SUBTASK(SetValueSubTask, true)
}
;

} // namespace Corvane::Tasks::Subtasks::Misc

namespace Corvane::Tasks::Subtasks::Engine {

LIBRARY_SUBTASK(GetArrayObjectSubTask, true)
};

} // namespace Corvane::Tasks::Subtasks::Engine
