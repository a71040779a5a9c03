#pragma once
// Error kinds raised by the task engine; each carries its message.
#include <stdexcept>
#include <string>

namespace Corvane::Tasks {

// A bad argument: unknown task name, missing required parameter, duplicate names.
class ArgumentException : public std::invalid_argument
{
public:
    explicit ArgumentException(const std::string& message) : std::invalid_argument(message) {}
};

// A missing argument a subtask asked for, or one without a value.
class NullReferenceException : public std::runtime_error
{
public:
    explicit NullReferenceException(const std::string& message) : std::runtime_error(message) {}
};

// A value that cannot be converted to the kind a subtask asked for.
class TypeLoadException : public std::runtime_error
{
public:
    explicit TypeLoadException(const std::string& message) : std::runtime_error(message) {}
};

// A name that is not in a map.
class KeyNotFoundException : public std::out_of_range
{
public:
    explicit KeyNotFoundException(const std::string& message) : std::out_of_range(message) {}
};

// An operation not allowed in the current state.
class InvalidOperationException : public std::logic_error
{
public:
    explicit InvalidOperationException(const std::string& message) : std::logic_error(message) {}
};

} // namespace Corvane::Tasks
