/*
 * Runs child subtasks as one subtask, either in sequence or side by side, by stepping their
 * routines from the group's own coroutine. Both kinds ask CanExecute first and end without a step
 * when the condition fails. The owner must be set before a conditional group runs, since the
 * condition is read from the owner's parameters. In the sequential group, running_ holds the child
 * suspended between two steps, and Cancel works from that list.
 */
#include "tasks/engine/subtasks/AbstractSubTaskGroup.h"

#include <algorithm>
#include <stdexcept>

#include "engine/reflect/Registry.h"
#include "tasks/engine/runtime/TaskContainer.h"

namespace Corvane::Tasks {

using Model::Definitions::SubTaskGroupDefinition;

AbstractSubTaskGroup::AbstractSubTaskGroup(
    std::shared_ptr<const Model::Definitions::AbstractSubTaskDefinition> definition, std::vector<ISubTaskPtr> tasks)
    : tasks_(std::move(tasks)), definition_(std::move(definition))
{}

void AbstractSubTaskGroup::Bind(Engine::Reflect::ClassBuilder<AbstractSubTaskGroup>& b)
{
    b.Implements<ISubTaskGroup>();
    b.Implements<ISubTask>();
}

void ConsecutiveSubTaskGroup::Bind(Engine::Reflect::ClassBuilder<ConsecutiveSubTaskGroup>& b)
{
    b.Base<AbstractSubTaskGroup>();
}

void ConcurrentSubTaskGroup::Bind(Engine::Reflect::ClassBuilder<ConcurrentSubTaskGroup>& b)
{
    b.Base<AbstractSubTaskGroup>();
}

void AbstractSubTaskGroup::AddSubTask(ISubTaskPtr subTask)
{
    // Without an owner the child is left as it is; a later SetOwner on the group reaches it
    // through tasks_.
    if (owner_) {
        subTask->SetOwner(owner_);
    }
    tasks_.push_back(std::move(subTask));
}

void AbstractSubTaskGroup::SetOwner(TaskContainer* owner)
{
    owner_ = owner;
    for (auto& t : tasks_) {
        t->SetOwner(owner);
    }
}

void AbstractSubTaskGroup::Pause()
{
    for (auto& t : tasks_) {
        t->Pause();
    }
}

void AbstractSubTaskGroup::Resume()
{
    for (auto& t : tasks_) {
        t->Resume();
    }
}

void AbstractSubTaskGroup::Cancel()
{
    for (auto& t : tasks_) {
        t->Cancel();
    }
}

void AbstractSubTaskGroup::Skip()
{
    for (auto& t : tasks_) {
        t->Skip();
    }
}

bool AbstractSubTaskGroup::CanExecute() const
{
    const auto* group = dynamic_cast<const SubTaskGroupDefinition*>(definition_.get());
    // A missing definition and one of another class both end up here, as the cast gives null for
    // either.
    if (!group) {
        throw std::logic_error("A subtask group without a group definition cannot run.");
    }
    // Checked before the owner, so an unconditional group can run without one.
    if (group->ConditionalParamName().empty()) {
        return true;
    }
    if (!owner_) {
        throw std::logic_error("The conditional group on '" + group->ConditionalParamName() + "' has no owner.");
    }
    bool value = owner_->Parameters()->GetParameterValue<bool>(group->ConditionalParamName());
    return group->ConditionalNegated() ? !value : value;
}

void AbstractSubTaskGroup::AddRunning(ISubTask* task)
{
    // Keeps each child in the list at most once, which lets RemoveRunning stop after a single
    // erase.
    if (std::find(running_.begin(), running_.end(), task) == running_.end()) {
        running_.push_back(task);
    }
}

void AbstractSubTaskGroup::RemoveRunning(ISubTask* task)
{
    auto it = std::find(running_.begin(), running_.end(), task);
    if (it != running_.end()) {
        running_.erase(it);
    }
}

Engine::Routine ConsecutiveSubTaskGroup::Update()
{
    if (!CanExecute()) {
        co_return;
    }
    current_ = 0;
    // Index and size are read afresh on each pass, so Skip can move the position and children
    // added during the run are still reached.
    while (current_ >= 0 && static_cast<std::size_t>(current_) < tasks_.size()) {
        // The shared pointer keeps the child alive while this routine is suspended.
        ISubTaskPtr child = tasks_[static_cast<std::size_t>(current_)];
        currentSubTask_ = child.get();
        Engine::Routine routine = child->Update();
        for (;;) {
            if (!routine.MoveNext()) {
                break;
            }
            // An AtOnce child is stepped again without yielding, so it never enters running_ and
            // Cancel does not reach it.
            if (child->AtOnce()) {
                continue;
            }
            AddRunning(child.get());
            co_yield routine.Current();
            RemoveRunning(child.get());
        }
        ++current_;
    }
    currentSubTask_ = nullptr;
}

void ConsecutiveSubTaskGroup::Cancel()
{
    // Only the child waiting between two steps.
    std::vector<ISubTask*> waiting = running_;
    // Walks a copy, so a change to running_ while a child is being cancelled cannot break the
    // loop.
    for (ISubTask* t : waiting) {
        t->Cancel();
    }
}

void ConsecutiveSubTaskGroup::Skip()
{
    // Moves the position past the last child: with three children it goes from 0 to 3, so Update
    // starts no further child. The child in progress is still stepped until its routine ends.
    // Before the first run the position stays -1 and the children are merely told.
    if (current_ != -1) {
        current_ = 0;
    }
    for (auto& t : tasks_) {
        t->Skip();
        if (current_ != -1) {
            ++current_;
        }
    }
}

Engine::Routine ConcurrentSubTaskGroup::Update()
{
    if (!CanExecute()) {
        co_return;
    }
    hasRun_ = true;
    enumerators_.clear();
    for (auto& t : tasks_) {
        enumerators_.push_back(std::make_shared<Engine::Routine>(t->Update()));
    }
    hasNext_.assign(tasks_.size(), false);
    // Local copies: a reused group builds new lists at its next run.
    auto enumerators = enumerators_;
    auto tasks = tasks_;
    for (;;) {
        bool any = false;
        for (std::size_t i = 0; i < enumerators.size(); ++i) {
            // Stepped before the flags are combined, so one child still running never keeps the
            // others from advancing.
            bool next = enumerators[i]->MoveNext();
            // hasNext_ is not copied like the two lists, so a new run may have given it another
            // size.
            if (i < hasNext_.size()) {
                hasNext_[i] = next;
            }
            if (!next) {
                RemoveRunning(tasks[i].get());
            }
            any = any || next;
        }
        if (!any) {
            co_return;
        }
        // One yield covers a whole pass, and what the children yield is not passed on. Children
        // that yield once and three times make the group yield three times; an empty group ends
        // without yielding.
        co_yield nullptr;
    }
}

} // namespace Corvane::Tasks
