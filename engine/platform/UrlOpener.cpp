/*
 * Hands web addresses to the desktop's xdg-open, found by searching PATH, and starts it as a child
 * process without waiting for it. Install makes this the application's handler for opening URLs.
 */
#include "engine/platform/UrlOpener.h"

#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/log/Debug.h"

extern char** environ;

namespace Engine {

std::string UrlOpener::FindOnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    // A name with a slash is already a path, so it is not searched for.
    if (!path || program.empty() || program.find('/') != std::string::npos)
        return {};
    std::string all(path);
    std::size_t start = 0;
    while (start <= all.size()) {
        std::size_t end = all.find(':', start);
        if (end == std::string::npos)
            end = all.size();
        std::string dir = all.substr(start, end - start);
        if (!dir.empty()) {
            std::string candidate = dir + "/" + program;
            if (access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        // With "/usr/bin:/bin" (13 characters) start goes 0, 9, 14, and 14 ends the loop.
        start = end + 1;
    }
    return {};
}

bool UrlOpener::Open(const std::string& url)
{
    // Only web addresses; anything else (a file, an option-like text) is not handed on.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        Debug::LogWarning("Not opening " + url + ": not a web address");
        return false;
    }
    const std::string opener = FindOnPath("xdg-open");
    if (opener.empty()) {
        Debug::Log("Open URL: " + url);
        return false;
    }
    // argv needs writable char pointers, hence the copies. No shell is involved, so characters
    // such as & in the address reach xdg-open unchanged.
    std::string program = opener;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawn returns an error number rather than -1. Success means the child was started, not
    // that a page opened.
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        Debug::LogWarning("Could not start xdg-open for " + url);
        return false;
    }
    Debug::Log("Opening " + url);
    // Reaped in the background so that no finished child is left behind.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

void UrlOpener::Install()
{
    Application::SetOpenURLHandler([](const std::string& url) { Open(url); });
}

} // namespace Engine
