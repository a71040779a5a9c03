#pragma once
// A client request answered by the local server's core in this process, at a fixed server time.
#include <cstdint>

#include "devserver/core/Server.h"
#include "engine/net/WebTransport.h"

namespace AppTests {

inline Engine::WebResponseData HandleInProcess(Devserver::Server& server, const Engine::WebRequestData& data,
                                               std::int64_t nowMs)
{
    Devserver::Headers headers;
    for (auto& [name, value] : data.headers)
        headers.emplace(name, value);
    Devserver::Response response =
        server.Handle(Devserver::Request::FromUrl(data.method, data.url, headers, data.body.value_or("")), nowMs);
    Engine::WebResponseData out;
    out.status = response.status;
    for (auto& [name, value] : response.headers)
        out.headers[name] = value;
    out.body = response.body;
    return out;
}

} // namespace AppTests
