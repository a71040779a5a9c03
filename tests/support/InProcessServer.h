#pragma once
// The local server's core answering client requests in this process.
#include <cstdint>

#include "devserver/core/Server.h"
#include "engine/net/WebTransport.h"

namespace Engine::Testing {

// The server's answer in the client's form.
inline Engine::WebResponseData ToWebResponse(const Devserver::Response& response)
{
    Engine::WebResponseData out;
    out.status = response.status;
    for (auto& [name, value] : response.headers)
        out.headers[name] = value;
    out.body = response.body;
    return out;
}

// A client request to a full address, answered at a fixed server time.
inline Engine::WebResponseData HandleInProcess(Devserver::Server& server, const Engine::WebRequestData& data,
                                               std::int64_t nowMs)
{
    Devserver::Headers headers;
    for (auto& [name, value] : data.headers)
        headers.emplace(name, value);
    return ToWebResponse(
        server.Handle(Devserver::Request::FromUrl(data.method, data.url, headers, data.body.value_or("")), nowMs));
}

} // namespace Engine::Testing
