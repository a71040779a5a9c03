#pragma once
// Errors raised by the type registry, member access and value conversion.
#include <stdexcept>
#include <string>

namespace Engine::Reflect {

// Base of every registry error.
class ReflectError : public std::runtime_error
{
public:
    explicit ReflectError(const std::string& message) : std::runtime_error(message) {}
};

// A text that is not in the form the target type reads ("abc" as an int).
class FormatError : public ReflectError
{
public:
    using ReflectError::ReflectError;
};

// A number outside the target type's range.
class OverflowError : public ReflectError
{
public:
    using ReflectError::ReflectError;
};

// No conversion exists between the value's kind and the target type.
class InvalidCastError : public ReflectError
{
public:
    using ReflectError::ReflectError;
};

// The type cannot be instantiated the way it was asked.
class CreateError : public ReflectError
{
public:
    using ReflectError::ReflectError;
};

// A member read or written on a wrong or missing target, or written while read-only.
class MemberError : public ReflectError
{
public:
    using ReflectError::ReflectError;
};

} // namespace Engine::Reflect
