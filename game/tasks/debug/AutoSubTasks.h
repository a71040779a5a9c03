#pragma once
// Steps with which task data plays the game by itself in debug builds, while the cheat tool's AutoTutorial
// flag is on; and the plain subtask that switches that flag.
#include "game/tasks/common/SubTaskSupport.h"
#include "tasks/engine/subtasks/CheckStateAbstractSubTask.h"

namespace Game::Tasks::Auto {

// An automation step: active only while AutoTutorial was on when it started.
class GameAutoSubTask : public Corvane::Tasks::AutoAbtractSubTask
{
public:
    using AutoAbtractSubTask::AutoAbtractSubTask;
    static void Bind(Engine::Reflect::ClassBuilder<GameAutoSubTask>& b);
    bool AutoEnabled() override;
};

#define AUTO_SUBTASK(ClassName, atOnce)                                                                                \
    class ClassName : public GameAutoSubTask                                                                           \
    {                                                                                                                  \
    public:                                                                                                            \
        using GameAutoSubTask::GameAutoSubTask;                                                                        \
        static void Bind(::Engine::Reflect::ClassBuilder<ClassName>& b)                                                \
        {                                                                                                              \
            ::Corvane::Tasks::SubTaskTypes::BindLeaf<GameAutoSubTask>(b);                                              \
        }                                                                                                              \
        bool AtOnce() const override { return atOnce; }                                                                \
        ::Engine::Routine UpdateAuto() override;                                                                       \
    };

AUTO_SUBTASK(AutoBuyCurrencySubTask, false)
AUTO_SUBTASK(AutoClosePopupSubTask, false)
AUTO_SUBTASK(AutoExtendChallengeSubTask, false)
AUTO_SUBTASK(AutoSetUserProfile, true)
AUTO_SUBTASK(AutoTapAnimableObjSubTask, false)
AUTO_SUBTASK(AutoWinChallengeSubTask, false)

#undef AUTO_SUBTASK

LIBRARY_SUBTASK(SetAutoTasksEnableSubTask, true)
};

} // namespace Game::Tasks::Auto
