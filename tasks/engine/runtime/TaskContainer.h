#pragma once
#include <functional>
#include <memory>
#include <string>

#include "tasks/engine/runtime/AbstractTask.h"
#include "tasks/engine/runtime/TaskDefinitions.h"
#include "tasks/engine/runtime/TaskParameter.h"
#include "tasks/engine/subtasks/ISubTask.h"

namespace Corvane::Tasks {

class TaskResourceResolver;

// A task built from a definition: the subtask tree, the parameters, reusable run after run.
class TaskContainer : public AbstractTask, public IResetable
{
public:
    TaskContainer(std::shared_ptr<const Model::Definitions::TaskDefinition> definition, std::shared_ptr<ISubTask> task,
                  std::shared_ptr<Parameter::TaskParameterList> parameters,
                  const TaskResourceResolver* taskResourceResolver);

    Engine::Routine Update() override;
    void Cancel() override;
    void Skip() override;
    void Pause() override;
    void Resume() override;
    // A new status, every task parameter and every subtask constant back to its declared value, no cancel hook.
    void Reset() override;
    std::string ToString() const override;

    const std::shared_ptr<ISubTask>& CurrentTask() const { return task_; }
    const std::shared_ptr<Parameter::TaskParameterList>& Parameters() const { return parameters_; }
    void SetParameters(std::shared_ptr<Parameter::TaskParameterList> parameters)
    {
        parameters_ = std::move(parameters);
    }
    const std::string& Name() const { return definition_->Name(); }
    Model::TaskScope Scope() const { return definition_->Scope(); }
    const Model::Definitions::TaskParameterListDefinition& ParameterDefinitions() const
    {
        return definition_->TaskParameterListDefinition();
    }
    const std::shared_ptr<const Model::Definitions::TaskDefinition>& Definition() const { return definition_; }

    // Run when the task is cancelled, after its subtasks.
    std::function<void()> CancelHook;

    // The private parameters holding the subtasks' constants, reset with the task.
    void AddConstant(std::shared_ptr<Parameter::TaskParameter> constant) { constants_.push_back(std::move(constant)); }

private:
    std::shared_ptr<const Model::Definitions::TaskDefinition> definition_;
    std::shared_ptr<ISubTask> task_;
    std::shared_ptr<Parameter::TaskParameterList> parameters_;
    std::vector<std::shared_ptr<Parameter::TaskParameter>> constants_;
};

} // namespace Corvane::Tasks
