#pragma once
#include <map>
#include <memory>
#include <vector>

#include "tasks/engine/runtime/TaskDefinitions.h"
#include "tasks/engine/subtasks/ISubTask.h"

namespace Corvane::Tasks {

using ISubTaskPtr = std::shared_ptr<ISubTask>;

class ISubTaskGroup
{
public:
    virtual ~ISubTaskGroup() = default;
    virtual void AddSubTask(ISubTaskPtr subTask) = 0;
    // Children suspended in the middle of their run.
    virtual const std::vector<ISubTask*>& Running() const = 0;
};

// Base of the groups: children in order, an optional condition, the owner passed on to the children.
class AbstractSubTaskGroup : public ISubTaskGroup, public ISubTask
{
public:
    AbstractSubTaskGroup() = default;
    AbstractSubTaskGroup(std::shared_ptr<const Model::Definitions::AbstractSubTaskDefinition> definition,
                         std::vector<ISubTaskPtr> tasks);

    static void Bind(Engine::Reflect::ClassBuilder<AbstractSubTaskGroup>& b);

    void AddSubTask(ISubTaskPtr subTask) override;
    const std::vector<ISubTask*>& Running() const override { return running_; }
    TaskContainer* Owner() const override { return owner_; }
    void SetOwner(TaskContainer* owner) override;
    bool AtOnce() const override { return false; }
    void Pause() override;
    void Resume() override;
    void Cancel() override;
    void Skip() override;

    const std::shared_ptr<const Model::Definitions::AbstractSubTaskDefinition>& Definition() const
    {
        return definition_;
    }
    void SetDefinition(std::shared_ptr<const Model::Definitions::AbstractSubTaskDefinition> definition)
    {
        definition_ = std::move(definition);
    }
    const std::vector<ISubTaskPtr>& Tasks() const { return tasks_; }

protected:
    // Whether the group runs: no condition, or the condition parameter (negated with "not").
    bool CanExecute() const;
    void AddRunning(ISubTask* task);
    void RemoveRunning(ISubTask* task);

    std::vector<ISubTaskPtr> tasks_;
    std::vector<ISubTask*> running_;

private:
    TaskContainer* owner_ = nullptr;
    std::shared_ptr<const Model::Definitions::AbstractSubTaskDefinition> definition_;
};

// Runs its children one after another; AtOnce children run to their end within one step.
class ConsecutiveSubTaskGroup : public AbstractSubTaskGroup
{
public:
    using AbstractSubTaskGroup::AbstractSubTaskGroup;
    static void Bind(Engine::Reflect::ClassBuilder<ConsecutiveSubTaskGroup>& b);
    Engine::Routine Update() override;
    void Cancel() override;
    void Skip() override;

private:
    int current_ = -1;
    ISubTask* currentSubTask_ = nullptr;
};

// Advances every child once per step until all have ended; the base tells each child of a skip once.
class ConcurrentSubTaskGroup : public AbstractSubTaskGroup
{
public:
    using AbstractSubTaskGroup::AbstractSubTaskGroup;
    static void Bind(Engine::Reflect::ClassBuilder<ConcurrentSubTaskGroup>& b);
    Engine::Routine Update() override;

private:
    std::vector<std::shared_ptr<Engine::Routine>> enumerators_;
    bool hasRun_ = false;
    std::vector<bool> hasNext_;
};

} // namespace Corvane::Tasks
