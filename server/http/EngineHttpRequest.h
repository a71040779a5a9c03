#pragma once
// The request over the engine's web request, waited on once per frame and cut off after a real-time time-out.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/net/WebRequest.h"
#include "server/http/IHttpRequest.h"

namespace Game::Utils::Http::Engine {

class EngineHttpRequest : public IHttpRequest
{
public:
    // Headers SetHeader drops: the transport sets the length itself.
    static const std::set<std::string> IgnoredHeaders;

    EngineHttpRequest(const std::string& url, const std::string& method, std::optional<std::vector<std::uint8_t>> body);
    ~EngineHttpRequest() override;

    void SetHeader(const std::string& name, const std::string& value) override;
    int Timeout() const override { return timeout; }
    void Timeout(int milliseconds) override { timeout = milliseconds; }
    std::shared_ptr<::Engine::CustomYieldInstruction> Send() override;
    std::optional<std::string> Error() const override;
    std::shared_ptr<IHttpResponse> GetResponse() override;
    void Dispose() override;
    std::string ToString() const override;

    // The wait object of Send.
    class SendInstruction : public ::Engine::CustomYieldInstruction
    {
    public:
        SendInstruction(std::shared_ptr<::Engine::WebRequest> request, float timeoutSeconds);
        bool keepWaiting() override;

    private:
        std::shared_ptr<::Engine::WebRequest> webRequest;
        std::shared_ptr<::Engine::WebRequestAsyncOperation> operation;
        float startTime = 0;
        float timeout = 0;
    };

    const std::shared_ptr<::Engine::WebRequest>& WebRequest() const { return webRequest; }

private:
    std::shared_ptr<::Engine::WebRequest> webRequest;
    int timeout = 0;
    std::string method;
    std::string url;
};

} // namespace Game::Utils::Http::Engine
