#pragma once
// Frame callbacks that throw: the exception is logged with its type and message and the frame goes on.
#include <exception>
#include <string>
#include <utility>

namespace Engine {

// The readable type name of an exception object.
std::string ExceptionTypeName(const std::exception& e);
// Logs the exception being handled (call it inside a catch block) as "{where}: {type}: {message}".
void LogCurrentException(const char* where);

// Runs fn; an exception it throws is logged and goes no further. False when it threw.
template <typename F> bool Guard(const char* where, F&& fn) noexcept
{
    try {
        std::forward<F>(fn)();
        return true;
    } catch (...) {
        LogCurrentException(where);
        return false;
    }
}

} // namespace Engine
