#pragma once
// A blocking HTTP exchange on the calling thread (libcurl's easy interface), for worker threads.
// Keep-alive is off and connections are not reused; server certificates are checked (chain and host
// name); "Expect: 100-continue" is never sent.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

struct HttpProxy
{
    std::string host;
    int port = 80;
    // Credentials only when a user is set.
    std::optional<std::string> user;
    std::string password;

    // "host:port", with the user but never the password.
    std::string ToString() const;
};

enum class HttpProxyMode
{
    None,     // straight to the server
    System,   // the system's proxy settings (the http_proxy, https_proxy and no_proxy variables)
    Explicit, // the proxy given
};

using HttpHeaderList = std::vector<std::pair<std::string, std::string>>;

struct HttpClientRequest
{
    std::string url;
    std::string method = "GET";
    HttpHeaderList headers;
    std::optional<std::vector<std::uint8_t>> body;
    // Both the response and the read-write time-out, in milliseconds; 0 for none.
    int timeoutMs = 0;
    HttpProxyMode proxyMode = HttpProxyMode::System;
    HttpProxy proxy;
};

struct HttpClientResponse
{
    int statusCode = 0;
    // The reason text of the status line ("Not Found").
    std::string reason;
    HttpHeaderList headers;
    std::vector<std::uint8_t> body;

    // The value of a header, names compared without regard to letter case.
    std::optional<std::string> GetHeader(const std::string& name) const;
};

struct HttpClientResult
{
    // The answer when one arrived (error statuses included).
    std::optional<HttpClientResponse> response;
    // A transport failure: its message and the name of its kind ("ConnectFailure", "Timeout", ...).
    std::optional<std::string> failure;
    std::string failureStatus;
};

class HttpClient
{
public:
    static HttpClientResult Execute(const HttpClientRequest& request);
};

} // namespace Engine
