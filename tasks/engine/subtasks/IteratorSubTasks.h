#pragma once
#include <memory>
#include <string>
#include <vector>

#include "tasks/engine/subtasks/AbstractSubTask.h"

namespace Corvane::Tasks {

// Generates one subtask per element of the collections named in "iterators".
class AbstractIteratorSubTask : public AbstractSubTask
{
public:
    using AbstractSubTask::AbstractSubTask;
    static void Bind(Engine::Reflect::ClassBuilder<AbstractIteratorSubTask>& b);
    const std::vector<std::shared_ptr<ISubTask>>& SubTasks() const { return subTasks_; }

protected:
    void CreateSubTasks();
    std::shared_ptr<ISubTask> CreateSubTask(const std::string& subTaskName, Parameter::SubTaskParameters parameters);
    static Parameter::SubTaskParameters CreateSubTaskParameters(const ValueMap& parameters);

    std::vector<std::shared_ptr<ISubTask>> subTasks_;
};

// Runs the generated subtasks one after another.
class ConsecutiveIteratorSubTask : public AbstractIteratorSubTask
{
public:
    using AbstractIteratorSubTask::AbstractIteratorSubTask;
    static void Bind(Engine::Reflect::ClassBuilder<ConsecutiveIteratorSubTask>& b);
    Engine::Routine Update() override;
    void Pause() override;
    void Resume() override;
    void Cancel() override;

private:
    std::shared_ptr<ISubTask> currentSubTask_;
};

// Runs the generated subtasks side by side; pause, resume and cancel reach every one of them.
class ConcurrentIteratorSubTask : public AbstractIteratorSubTask
{
public:
    using AbstractIteratorSubTask::AbstractIteratorSubTask;
    static void Bind(Engine::Reflect::ClassBuilder<ConcurrentIteratorSubTask>& b);
    Engine::Routine Update() override;
    void Pause() override;
    void Resume() override;
    void Cancel() override;
};

} // namespace Corvane::Tasks
