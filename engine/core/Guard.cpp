/*
 * Turns a caught exception into a log line, rethrowing it inside LogCurrentException to recover
 * its type.
 */
#include "engine/core/Guard.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

#include "engine/log/Debug.h"

namespace Engine {

std::string ExceptionTypeName(const std::exception& e)
{
    const char* mangled = typeid(e).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free; when it fails, the mangled
    // name is returned.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(mangled);
}

void LogCurrentException(const char* where)
{
    std::string prefix = where && *where ? std::string(where) + ": " : std::string();
    try {
        // A bare throw with no exception being handled ends the program through std::terminate.
        throw;
    } catch (const std::exception& e) {
        Debug::LogException(prefix + ExceptionTypeName(e) + ": " + e.what());
    } catch (...) {
        Debug::LogException(prefix + "unknown exception");
    }
}

} // namespace Engine
