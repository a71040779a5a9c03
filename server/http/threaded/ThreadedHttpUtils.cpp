/*
 * Decides how the thread-pool client reaches the network. GetSystemProxy tries the developer
 * properties and then the Java sources, stopping at the first usable one. A candidate host must
 * pass IsValidHost before the caller's proxy object is written, so a rejected source leaves no
 * half-filled result behind.
 */
#include "server/http/threaded/ThreadedHttpUtils.h"

#include <cctype>
#include <exception>

#include "engine/net/NetworkReachability.h"
#include "foundation/core/JavaBridge.h"
#include "player/model/JsonReader.h"
#include "player/settings/LocalProperties.h"

namespace Game::Utils::Http::Threaded {

namespace {

constexpr int DefaultProxyPort = 80;

// Java may hand the port over as a number or, from a system property, as text. Any other kind of
// value counts as no port.
std::optional<int> PortOf(const Corvane::Utils::JavaValue& value)
{
    if (const int* i = std::get_if<int>(&value))
        return *i;
    if (const long long* l = std::get_if<long long>(&value))
        return static_cast<int>(*l);
    if (const std::string* s = std::get_if<std::string>(&value))
        return PlayerData::JsonReader::ParseInt(*s);
    return std::nullopt;
}

// A value that is not a string becomes empty text, which IsValidHost then rejects.
std::string TextOf(const Corvane::Utils::JavaValue& value)
{
    const std::string* s = std::get_if<std::string>(&value);
    return s ? *s : std::string();
}

// Accepts a host and port together or not at all; a port of 0, -1 or 65536 makes the source
// unusable and leaves proxy untouched.
bool Use(const std::string& host, std::optional<int> port, Engine::HttpProxy& proxy)
{
    if (!ThreadedHttpUtils::IsValidHost(host) || !port || *port <= 0 || *port > 65535)
        return false;
    proxy = Engine::HttpProxy{host, *port, std::nullopt, {}};
    return true;
}

bool FromDeveloperProperties(Engine::HttpProxy& proxy)
{
    using Settings::LocalProperties;
    std::string host = LocalProperties::GetString("proxy.host").value_or("");
    if (!ThreadedHttpUtils::IsValidHost(host))
        return false;
    std::optional<int> port = LocalProperties::GetInt("proxy.port");
    // More lenient than Use: a valid host is kept even if its port is missing or out of range, so
    // 70000 becomes 80.
    if (!port || *port <= 0 || *port > 65535)
        port = DefaultProxyPort;
    proxy = Engine::HttpProxy{host, *port, std::nullopt, {}};
    // The password is read just when a user is set; a user without a password gets an empty one.
    if (auto user = LocalProperties::GetString("proxy.user")) {
        proxy.user = *user;
        proxy.password = LocalProperties::GetString("proxy.password").value_or("");
    }
    return true;
}

bool FromJava(Engine::HttpProxy& proxy)
{
    // Without a bridge or an attached thread there are no Java sources, and the caller falls back
    // to the system mode.
    auto bridge = Corvane::Utils::JavaBridge::Instance();
    if (!bridge || !bridge->AttachCurrentThread())
        return false;
    // Each source in turn; a failing one passes to the next.
    try {
        // A host property without a usable port property is passed over; port 80 is not assumed
        // here. The separate try blocks let an exception in one source leave the later ones a
        // chance.
        std::string host =
            TextOf(bridge->CallStatic("java.lang.System", "getProperty", {std::string("http.proxyHost")}));
        if (Use(host, PortOf(bridge->CallStatic("java.lang.System", "getProperty", {std::string("http.proxyPort")})),
                proxy))
            return true;
    } catch (const std::exception&) {
    }
    try {
        if (Use(TextOf(bridge->CallStatic("android.net.Proxy", "getDefaultHost", {})),
                PortOf(bridge->CallStatic("android.net.Proxy", "getDefaultPort", {})), proxy))
            return true;
    } catch (const std::exception&) {
    }
    try {
        // The bridge calls these with the current activity.
        if (Use(TextOf(bridge->CallStatic("android.net.Proxy", "getHost", {})),
                PortOf(bridge->CallStatic("android.net.Proxy", "getPort", {})), proxy))
            return true;
    } catch (const std::exception&) {
    }
    return false;
}

bool IsLabel(const std::string& label)
{
    // The DNS rules for one label: 1 to 63 characters, with hyphens allowed inside but not at the
    // ends. "a-b" passes, "-a" and "a_b" do not.
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
        return false;
    for (char c : label)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-')
            return false;
    return true;
}

} // namespace

bool ThreadedHttpUtils::IsValidHost(const std::string& host)
{
    if (host.empty() || host.size() > 253)
        return false;
    // A colon cannot occur in a host name, so it selects the IPv6 check. That looks at the
    // characters, not at their grouping: "[fe80::1]" passes, while a zone suffix as in
    // "fe80::1%eth0" fails at the '%'.
    if (host.find(':') != std::string::npos) {
        // An IPv6 address, with or without brackets.
        std::string inner = host.front() == '[' && host.back() == ']' ? host.substr(1, host.size() - 2) : host;
        if (inner.empty())
            return false;
        for (char c : inner)
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.')
                return false;
        return true;
    }
    std::size_t from = 0;
    for (;;) {
        std::size_t dot = host.find('.', from);
        // An IPv4 address passes as four labels. Two dots in a row or a dot at the end leave an
        // empty label, so "a..b" and "a.b." are rejected.
        if (!IsLabel(host.substr(from, dot == std::string::npos ? std::string::npos : dot - from)))
            return false;
        if (dot == std::string::npos)
            return true;
        from = dot + 1;
    }
}

Engine::HttpProxyMode ThreadedHttpUtils::GetSystemProxy(Engine::HttpProxy& proxy)
{
    // In the None and System modes proxy keeps what it held before, so it has meaning just with
    // Explicit.
    if (Engine::Reachability::internetReachability() != Engine::NetworkReachability::ReachableViaLocalAreaNetwork)
        return Engine::HttpProxyMode::None;
    if (FromDeveloperProperties(proxy) || FromJava(proxy))
        return Engine::HttpProxyMode::Explicit;
    return Engine::HttpProxyMode::System;
}

} // namespace Game::Utils::Http::Threaded
