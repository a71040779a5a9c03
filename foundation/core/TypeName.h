#pragma once
// The simple (unqualified) name of a C++ type, as messages print it.
#include <cstdlib>
#include <cxxabi.h>
#include <string>
#include <typeinfo>

namespace Corvane::Utils {

template <typename T> std::string SimpleTypeName()
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
    std::string full = status == 0 && demangled ? demangled : typeid(T).name();
    std::free(demangled);
    auto template_start = full.find('<');
    std::string head = template_start == std::string::npos ? full : full.substr(0, template_start);
    auto pos = head.rfind("::");
    return pos == std::string::npos ? full : full.substr(pos + 2);
}

} // namespace Corvane::Utils
