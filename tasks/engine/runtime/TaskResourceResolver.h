#pragma once
#include <string>

#include "tasks/engine/runtime/TaskParameter.h"

namespace Corvane::Tasks {

// The resource name a task needs: a "{0}"-style pattern filled with its argument values.
class TaskResourceResolver
{
public:
    TaskResourceResolver(std::string resource, Parameter::SubTaskParameters parametersRef)
        : resource_(std::move(resource)), parametersRef_(std::move(parametersRef))
    {}
    std::string Resolve() const;

private:
    std::string resource_;
    Parameter::SubTaskParameters parametersRef_;
};

} // namespace Corvane::Tasks
