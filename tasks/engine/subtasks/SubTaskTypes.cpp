#include "tasks/engine/subtasks/SubTaskTypes.h"

#include <stdexcept>

#include "tasks/engine/subtasks/AbstractSubTaskGroup.h"

namespace Corvane::Tasks {

namespace {
std::unordered_map<std::string, std::unique_ptr<SubTaskType>>& Table()
{
    static std::unordered_map<std::string, std::unique_ptr<SubTaskType>> table;
    return table;
}
} // namespace

bool SubTaskType::IsA(const SubTaskType* other) const
{
    for (const SubTaskType* t = this; t; t = t->base_) {
        if (t == other) {
            return true;
        }
    }
    return false;
}

bool SubTaskType::IsA(const std::string& fullName) const
{
    return IsA(SubTaskTypes::FindType(fullName));
}

std::shared_ptr<ISubTask> SubTaskType::CreateWithParams(Parameter::SubTaskParameters parameters) const
{
    if (!leaf_) {
        throw std::invalid_argument("Cannot create an instance of " + fullName_ + " with a parameter map.");
    }
    return leaf_(std::move(parameters));
}

std::shared_ptr<AbstractSubTaskGroup> SubTaskType::CreateGroup() const
{
    if (!group_) {
        throw std::invalid_argument("Unable to cast object of type '" + fullName_ +
                                    "' to type 'Corvane.Tasks.AbstractSubTaskGroup'.");
    }
    return group_();
}

const SubTaskType* SubTaskTypes::FindType(const std::string& fullName)
{
    auto& table = Table();
    auto it = table.find(fullName);
    return it == table.end() ? nullptr : it->second.get();
}

bool SubTaskTypes::IsDebugOnly(const SubTaskType* type)
{
    return type && (type->IsA(FindType(AutoName)) || type->IsA(FindType(CheckStateName)));
}

const SubTaskType& SubTaskTypes::RegisterAbstract(const std::string& fullName, const std::string& baseName)
{
    return Register(fullName,
                    fullName == AbstractSubTaskName ? "" : (baseName.empty() ? AbstractSubTaskName : baseName), {}, {});
}

const SubTaskType& SubTaskTypes::Register(const std::string& fullName, const std::string& baseName,
                                          SubTaskType::LeafFactory leaf, SubTaskType::GroupFactory group)
{
    const SubTaskType* base = nullptr;
    if (!baseName.empty()) {
        base = FindType(baseName);
        if (!base) {
            throw std::invalid_argument("Base class " + baseName + " of " + fullName + " is not registered.");
        }
    }
    auto& slot = Table()[fullName];
    if (!slot) {
        slot = std::make_unique<SubTaskType>();
    }
    slot->fullName_ = fullName;
    slot->base_ = base;
    slot->leaf_ = std::move(leaf);
    slot->group_ = std::move(group);
    return *slot;
}

} // namespace Corvane::Tasks
