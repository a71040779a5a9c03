#pragma once
// An answer read by the thread-pool HTTP client.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/HttpClient.h"
#include "server/http/IHttpResponse.h"

namespace Game::Utils::Http::Threaded {

class ThreadedHttpResponse : public IHttpResponse
{
public:
    explicit ThreadedHttpResponse(Engine::HttpClientResponse response) : response_(std::move(response)) {}

    int StatusCode() const override { return response_.statusCode; }
    std::optional<std::vector<std::uint8_t>> Data() const override { return response_.body; }
    // The body in the charset its content type names; UTF-8 when it names none or an unknown one.
    std::optional<std::string> Text() const override;
    std::optional<std::string> GetHeader(const std::string& name) const override { return response_.GetHeader(name); }

private:
    Engine::HttpClientResponse response_;
};

} // namespace Game::Utils::Http::Threaded
