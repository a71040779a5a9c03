#pragma once
// Opens web addresses on the desktop: with xdg-open when it is on the PATH (the address handed over as
// one argument, never through a shell), else only a log line.
#include <string>

namespace Engine {

class UrlOpener
{
public:
    // Installs Open as the application's open-URL handler.
    static void Install();
    // True when an xdg-open was started for the address.
    static bool Open(const std::string& url);
    // The full path of a program found on the PATH, or empty.
    static std::string FindOnPath(const std::string& program);
};

} // namespace Engine
