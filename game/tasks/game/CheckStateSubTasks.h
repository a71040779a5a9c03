#pragma once
// State assertions placed after scripted steps, and the value readers a script computes expectations with.
#include <optional>
#include <string>

#include "game/tasks/common/SubTaskSupport.h"
#include "tasks/engine/subtasks/CheckStateAbstractSubTask.h"

namespace Game::Tasks::CheckState {

// A game check: reads whole-number parameters, keeps the report texts of the first evaluation of a run (a
// failed retry reports what the first evaluation found).
class GameCheckStateSubTask : public Corvane::Tasks::AbstractMelkoCheckStateSubTask
{
public:
    using AbstractMelkoCheckStateSubTask::AbstractMelkoCheckStateSubTask;
    static void Bind(Engine::Reflect::ClassBuilder<GameCheckStateSubTask>& b);
    std::string CurrentState() override { return current_; }
    std::string ExpectedState() override { return expected_; }
    Engine::Routine Update() override;

protected:
    // Stores the texts at the run's first evaluation; later evaluations leave them as built.
    void Keep(std::string expected, std::string current);
    // The parameter when given as a whole number; none otherwise.
    std::optional<int> WholeNumber(const std::string& name) const;
    std::string current_;
    std::string expected_;

private:
    bool built_ = false;
};

#define CHECK_STATE_SUBTASK(ClassName, atOnce)                                                                         \
    class ClassName : public GameCheckStateSubTask                                                                     \
    {                                                                                                                  \
    public:                                                                                                            \
        using GameCheckStateSubTask::GameCheckStateSubTask;                                                            \
        static void Bind(::Engine::Reflect::ClassBuilder<ClassName>& b)                                                \
        {                                                                                                              \
            ::Corvane::Tasks::SubTaskTypes::BindLeaf<GameCheckStateSubTask>(b);                                        \
        }                                                                                                              \
        bool AtOnce() const override { return atOnce && CheckStateAbstractSubTask::AtOnce(); }                         \
        std::string CheckTaskName() const override;                                                                    \
        bool CheckState() override;                                                                                    \
    };

CHECK_STATE_SUBTASK(CheckCapsuleStateSubTask, true)
CHECK_STATE_SUBTASK(CheckCurrencySubTask, false)
CHECK_STATE_SUBTASK(CheckMapSubTask, true)
CHECK_STATE_SUBTASK(CheckUserLevelSubTask, true)

#undef CHECK_STATE_SUBTASK

LIBRARY_SUBTASK(GetCurrencyStateSubTask, true)
};
LIBRARY_SUBTASK(GetStageCostSubTask, true)
}
;

} // namespace Game::Tasks::CheckState
