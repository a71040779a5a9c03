#pragma once
// The proxy of the thread-pool HTTP client.
#include <optional>
#include <string>

#include "engine/net/HttpClient.h"

namespace Game::Utils::Http::Threaded {

class ThreadedHttpUtils
{
public:
    // No proxy unless the device is on a local-area network. Then the first source that gives a valid
    // host: the developer properties "proxy.host", "proxy.port", "proxy.user" and "proxy.password"; the Java
    // system properties "http.proxyHost" and "http.proxyPort"; android.net.Proxy's default host and port;
    // its host and port for the current activity (the Java sources only when this thread can be attached).
    // None of them: the system's proxy.
    static Engine::HttpProxyMode GetSystemProxy(Engine::HttpProxy& proxy);
    // A host name or an IPv4 or IPv6 address.
    static bool IsValidHost(const std::string& host);
};

} // namespace Game::Utils::Http::Threaded
