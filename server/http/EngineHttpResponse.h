/*
 * Answers the response interface straight from the engine's web request: status, text and headers
 * are read again at each call and nothing is cached here.
 */
#pragma once
// Reads a finished engine web request; owns nothing.
#include <memory>

#include "engine/net/WebRequest.h"
#include "server/http/IHttpResponse.h"

namespace Game::Utils::Http::Engine {

class EngineHttpResponse : public IHttpResponse
{
public:
    explicit EngineHttpResponse(std::shared_ptr<::Engine::WebRequest> request) : webRequest(std::move(request)) {}
    int StatusCode() const override { return static_cast<int>(webRequest->responseCode()); }
    std::optional<std::vector<std::uint8_t>> Data() const override;
    std::optional<std::string> Text() const override { return webRequest->downloadText(); }
    std::optional<std::string> GetHeader(const std::string& name) const override
    {
        return webRequest->GetResponseHeader(name);
    }

private:
    // Shared, so the request object lives at least as long as this response. The getters
    // dereference it without a check, so it must not be null.
    std::shared_ptr<::Engine::WebRequest> webRequest;
};

} // namespace Game::Utils::Http::Engine
