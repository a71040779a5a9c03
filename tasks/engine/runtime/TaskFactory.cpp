/*
 * Turns a named definition into a runnable task, reusing a cached one when there is one. Each
 * Build form wraps its caller values in a Values and goes through BuildWith, which either resets
 * and refills a cached container or has GetTask make a new one. GetTask builds the parameter list
 * first, then the subtask tree and the resource, whose arguments are bound to entries of that list
 * or to private constants. Finished tasks come back through AddToCache, filed under their
 * definition's name.
 */
#include "tasks/engine/runtime/TaskFactory.h"

#include <stdexcept>

#include "tasks/engine/runtime/TaskContainer.h"
#include "tasks/engine/runtime/TaskErrors.h"
#include "tasks/engine/runtime/TaskResourceResolver.h"
#include "tasks/engine/subtasks/AbstractSubTaskGroup.h"
#include "tasks/engine/subtasks/SubTaskTypes.h"

namespace Corvane::Tasks {

using namespace Model::Definitions;
using Parameter::TaskParameter;
using Parameter::TaskParameterList;
using Parameter::TaskParameterPtr;
using Parameter::TaskParameterRef;

// One of the three kinds of caller values.
struct TaskFactory::Values
{
    // Each builder sets exactly one of these pointers, and the code that reads them tests them in
    // this order. They are borrowed, so the caller's values must outlive the build call.
    const TaskRecord* record = nullptr;
    const TaskParameterList* list = nullptr;
    const TaskParameterListDefinition* declarations = nullptr;
};

TaskFactory& TaskFactory::Instance()
{
    static TaskFactory instance;
    return instance;
}

Settings::TaskSettings& TaskFactory::Settings() const
{
    return Settings::TaskSettings::Instance();
}

ITaskPtr TaskFactory::Build(const std::string& name, const TaskRecord& clientParams)
{
    Values v;
    v.record = &clientParams;
    return BuildWith(name, v);
}

ITaskPtr TaskFactory::Build(const std::string& name, const TaskParameterList& clientParams)
{
    Values v;
    v.list = &clientParams;
    return BuildWith(name, v);
}

ITaskPtr TaskFactory::Build(const std::string& name, const TaskParameterListDefinition& cofiguredParams)
{
    Values v;
    v.declarations = &cofiguredParams;
    return BuildWith(name, v);
}

// Goes straight to GetTask with an empty record, so neither the cache nor the check for required
// parameters is involved. A task with a required parameter can thus be made before its value is
// known; the check comes when BuildWith later hands it out from the cache.
ITaskPtr TaskFactory::PreBuild(const std::string& name)
{
    TaskRecord empty;
    Values v;
    v.record = &empty;
    return GetTask(Settings().GetDefinition(name), v);
}

ITaskPtr TaskFactory::BuildWith(const std::string& name, const Values& values)
{
    if (cache_.ListCount(name) > 0) {
        // Shift takes the container out of the cache, so two builds in a row cannot get the same
        // one.
        ITaskPtr task = cache_.Shift(name);
        auto container = std::dynamic_pointer_cast<TaskContainer>(task);
        // The reset must come before the client values are added. The other way round it would
        // wipe them, and without it a parameter the caller leaves out would keep its value from
        // the last run.
        container->Reset();
        AddClientValuesToParams(*container->Parameters(), values);
        try {
            ValidateRequiredParams(*container->Parameters(), name);
        } catch (...) {
            // The container stays available for the next build.
            container->Reset();
            cache_.Add(name, task);
            throw;
        }
        return task;
    }
    auto container = GetTask(Settings().GetDefinition(name), values);
    ValidateRequiredParams(*container->Parameters(), name);
    return container;
}

// Tasks that are not containers are ignored, since they have no definition name to be filed under.
void TaskFactory::AddToCache(const ITaskPtr& task)
{
    if (auto container = std::dynamic_pointer_cast<TaskContainer>(task)) {
        cache_.Add(container->Name(), task);
    }
}

void TaskFactory::ClearCache()
{
    cache_.Clear();
}

// The parameters must exist before the tree and the resource, because references are looked up in
// them while those are built. A definition without a subtask gives a container with a null root,
// which succeeds on its first update.
std::shared_ptr<TaskContainer> TaskFactory::GetTask(const Settings::TaskDefinitionPtr& definition, const Values& values)
{
    auto parameters = GetParameters(definition, values);
    std::vector<TaskParameterPtr> constants;
    std::shared_ptr<ISubTask> root;
    if (definition->SubTaskDefinition()) {
        root = CreateSubTask(definition->SubTaskDefinition(), *parameters, constants);
    }
    std::unique_ptr<TaskResourceResolver> resolver;
    if (const auto& resource = definition->TaskResourceDefinition()) {
        resolver = std::make_unique<TaskResourceResolver>(
            resource->Resource(), GetParameterRefList(resource->Parameters(), *parameters, constants));
    }
    // The resolver is passed as a raw pointer, null when the task declares no resource, and is
    // destroyed when this method returns.
    auto container = std::make_shared<TaskContainer>(definition, std::move(root), parameters, resolver.get());
    // The container has to know the constants so that its Reset() can put them back to their
    // declared values too.
    for (auto& c : constants) {
        container->AddConstant(std::move(c));
    }
    return container;
}

// Makes one parameter per declaration, in declaration order, and overlays the caller's value where
// there is one. Caller names that the task does not declare are never looked at. Only the list
// form checks required parameters here; the other forms leave that to ValidateRequiredParams.
std::shared_ptr<TaskParameterList> TaskFactory::GetParameters(const Settings::TaskDefinitionPtr& definition,
                                                              const Values& values)
{
    // The task's list wraps the map the parameters are built into.
    auto map = std::make_shared<TaskParameterList::ParameterMap>();
    auto list = std::make_shared<TaskParameterList>(map);
    const std::string& taskName = definition->Name();
    for (const auto& declaration : definition->TaskParameterListDefinition().GetValues()) {
        auto parameter = std::make_shared<TaskParameter>(declaration);
        const std::string& name = declaration->Name();
        if (values.record) {
            // A name missing from the record leaves the declared value in place.
            if (const auto* v = values.record->Find(name)) {
                parameter->SetValue(*v);
            }
        } else if (values.list) {
            if (auto given = values.list->FindParameter(name)) {
                // A required parameter that is in the list but has an absent value is refused just
                // like one that is not in the list.
                if (declaration->Required() && given->Value().IsAbsent()) {
                    throw ArgumentException("The required param with name:[" + name +
                                            "] was not provieded value by the client: [" + taskName + "] ");
                }
                parameter->SetValue(given->Value());
            } else if (declaration->Required()) {
                throw ArgumentException("The required param with name:[" + name +
                                        "] was not provieded by the client: [" + taskName + "] ");
            }
        } else if (values.declarations) {
            if (values.declarations->HasParameter(name)) {
                parameter->SetValue(values.declarations->GetParameterValue(name));
            }
        }
        list->AddParameter(std::move(parameter));
    }
    return list;
}

// Writes into the existing parameter objects instead of replacing them, because the cached
// subtasks were bound to those objects when the tree was built. Names the task does not declare
// are skipped.
void TaskFactory::AddClientValuesToParams(TaskParameterList& parameters, const Values& values)
{
    if (values.record) {
        for (const auto& [name, value] : values.record->Fields()) {
            if (auto p = parameters.FindParameter(name)) {
                p->SetValue(value);
            }
        }
    } else if (values.list) {
        for (const auto& [name, given] : values.list->Parameters()) {
            if (auto p = parameters.FindParameter(name)) {
                p->SetValue(given->Value());
            }
        }
    } else if (values.declarations) {
        for (const auto& declaration : values.declarations->GetValues()) {
            if (auto p = parameters.FindParameter(declaration->Name())) {
                p->SetValue(declaration->GetValue());
            }
        }
    }
}

// Throws at the first required parameter that still holds its default, so it must run after the
// caller's values have been set.
void TaskFactory::ValidateRequiredParams(const TaskParameterList& parameters, const std::string& name)
{
    for (const auto& [paramName, p] : parameters.Parameters()) {
        if (p->Required() && p->HoldsDefault()) {
            throw ArgumentException("Attempt to create a ITask instance obviating the required parameter '" +
                                    paramName + "' for task with the name: " + name);
        }
    }
}

// Builds the tree depth first, adding children to their group in definition order. All levels
// share one constants vector, so the container ends up with the constants of the whole tree.
std::shared_ptr<ISubTask> TaskFactory::CreateSubTask(const std::shared_ptr<AbstractSubTaskDefinition>& definition,
                                                     const TaskParameterList& parameters,
                                                     std::vector<TaskParameterPtr>& constants)
{
    // A group returns a non-null list even when it has no children, so an empty group is still
    // built as a group; only a leaf returns null.
    if (const auto* children = definition->GetChildren()) {
        auto group = SubTaskTypes::CreateGroup(definition->Type());
        group->SetDefinition(definition);
        for (const auto& child : *children) {
            group->AddSubTask(CreateSubTask(child, parameters, constants));
        }
        return group;
    }
    const auto* leaf = dynamic_cast<const SubTaskDefinition*>(definition.get());
    // A leaf whose class was not resolved is reported here with the name written in the
    // definition, or "?" when it is not a SubTaskDefinition.
    if (!definition->Type()) {
        throw std::invalid_argument("Subtask class not found: " + (leaf ? leaf->SubTaskName : std::string("?")));
    }
    Parameter::SubTaskParameters arguments;
    if (leaf) {
        arguments = GetParameterRefList(leaf->RefParameters(), parameters, constants);
    }
    return SubTaskTypes::Create(definition->Type(), std::move(arguments));
}

// Turns argument definitions into named views for a subtask or a resource. A constant gets a
// parameter of its own, while a reference shares the task's parameter. For example, an argument
// "time" that refers to "delay" is stored under "time" but bound to the task's "delay".
Parameter::SubTaskParameters TaskFactory::GetParameterRefList(const ParameterDefinitionList& definitions,
                                                              const TaskParameterList& parameters,
                                                              std::vector<TaskParameterPtr>& constants)
{
    Parameter::SubTaskParameters map;
    for (const auto& definition : definitions) {
        const std::string& name = definition->Name();
        std::shared_ptr<Parameter::ITaskParameter> view;
        if (auto constant = std::dynamic_pointer_cast<TaskParameterDefinition>(definition)) {
            auto own = std::make_shared<TaskParameter>(constant);
            // Recorded so that the constant can be reset along with the container.
            constants.push_back(own);
            view = std::make_shared<TaskParameterRef>(name, own);
        } else if (auto ref = std::dynamic_pointer_cast<SubTaskParameterRefDefinition>(definition)) {
            // The reference must name a declared parameter of this task, otherwise the whole build
            // fails.
            auto target = parameters.FindParameter(ref->Reference());
            if (!target) {
                throw KeyNotFoundException("Cant find parameter ref: [" + ref->Reference() + "] on parameters list.");
            }
            view = std::make_shared<TaskParameterRef>(name, target);
        } else {
            continue;
        }
        // An argument name may appear once per subtask or resource; a second "time" would make
        // TryAdd fail and end the build.
        if (!map.TryAdd(name, std::move(view))) {
            throw ArgumentException("Attempts to insert 2 parameters with the same Name: [" + name + "]");
        }
    }
    return map;
}

} // namespace Corvane::Tasks
