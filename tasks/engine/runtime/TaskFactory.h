/*
 * Declares a singleton through which callers get a task by name, handing their values over as a
 * record, a live parameter list or a configured parameter definition. The private steps for
 * building, lookup and parameters all take one common form of those values, so they do not depend
 * on which overload was called. The cache maps one name to many tasks, so several idle containers
 * of the same name can wait in it at once.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/collections/MultiDictionary.h"
#include "tasks/engine/language/TaskSettings.h"
#include "tasks/engine/runtime/ITask.h"
#include "tasks/engine/runtime/TaskParameter.h"
#include "tasks/engine/runtime/TaskRecord.h"
#include "tasks/engine/subtasks/ISubTask.h"

namespace Corvane::Tasks {

class TaskContainer;
class TaskResourceResolver;

// Builds task containers from definitions and the caller's values, and reuses finished ones by name.
class TaskFactory
{
public:
    static TaskFactory& Instance();

    ITaskPtr Build(const std::string& name, const TaskRecord& clientParams);
    ITaskPtr Build(const std::string& name, const Parameter::TaskParameterList& clientParams);
    ITaskPtr Build(const std::string& name, const Model::Definitions::TaskParameterListDefinition& cofiguredParams);
    // A new container with no values and no validation, for the precache.
    ITaskPtr PreBuild(const std::string& name);

    // Keeps a finished container for the next build of its name.
    void AddToCache(const ITaskPtr& task);
    void ClearCache();
    int CachedCount(const std::string& name) const { return cache_.ListCount(name); }

    Settings::TaskSettings& Settings() const;

private:
    // Only declared here; code that reads its members needs the full definition first.
    struct Values;
    ITaskPtr BuildWith(const std::string& name, const Values& values);
    std::shared_ptr<TaskContainer> GetTask(const Settings::TaskDefinitionPtr& definition, const Values& values);
    std::shared_ptr<Parameter::TaskParameterList> GetParameters(const Settings::TaskDefinitionPtr& definition,
                                                                const Values& values);
    // Changes the list passed in; being static, it has no factory object to work on.
    static void AddClientValuesToParams(Parameter::TaskParameterList& parameters, const Values& values);
    static void ValidateRequiredParams(const Parameter::TaskParameterList& parameters, const std::string& name);
    std::shared_ptr<ISubTask>
    CreateSubTask(const std::shared_ptr<Model::Definitions::AbstractSubTaskDefinition>& definition,
                  const Parameter::TaskParameterList& parameters, std::vector<Parameter::TaskParameterPtr>& constants);
    Parameter::SubTaskParameters GetParameterRefList(const Model::Definitions::ParameterDefinitionList& definitions,
                                                     const Parameter::TaskParameterList& parameters,
                                                     std::vector<Parameter::TaskParameterPtr>& constants);

    // Holds shared pointers, so a cached task stays alive after its statuses and the manager have
    // let it go.
    Corvane::Xml::Utils::Collections::MultiDictionary<std::string, ITaskPtr> cache_;
};

} // namespace Corvane::Tasks
