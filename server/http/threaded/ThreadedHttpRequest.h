#pragma once
// An HTTP exchange on a worker of the process-wide thread pool, with the proxy looked up when it is sent.
// Kept beside the engine's request; the game does not make it.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/HttpClient.h"
#include "server/http/IHttpRequest.h"
#include "server/http/threaded/ThreadedHttpResponse.h"

namespace Game::Utils::Http::Threaded {

class ThreadedHttpRequest : public IHttpRequest
{
public:
    ThreadedHttpRequest(std::string url, std::string method, std::optional<std::vector<std::uint8_t>> body);

    // Sets or replaces a header.
    void SetHeader(const std::string& name, const std::string& value) override;
    int Timeout() const override { return timeout_; }
    void Timeout(int milliseconds) override { timeout_ = milliseconds; }
    // Looks the proxy up here, queues the exchange and waits while it runs; no time-out of its own.
    std::shared_ptr<Engine::CustomYieldInstruction> Send() override;
    std::optional<std::string> Error() const override;
    std::shared_ptr<IHttpResponse> GetResponse() override;
    void Dispose() override {}
    std::string ToString() const override { return method_ + " " + url_; }

    // The proxy the last Send chose.
    Engine::HttpProxyMode ProxyMode() const { return proxyMode_; }
    const Engine::HttpProxy& Proxy() const { return proxy_; }

private:
    // What the worker writes before it sets the done flag.
    struct Exchange
    {
        std::atomic<bool> done{false};
        std::shared_ptr<ThreadedHttpResponse> response;
        std::optional<std::string> error;
    };
    static void Run(const std::shared_ptr<Exchange>& exchange, Engine::HttpClientRequest request);

    std::string url_;
    std::string method_;
    std::optional<std::vector<std::uint8_t>> body_;
    std::map<std::string, std::string> headers_;
    int timeout_ = 0;
    Engine::HttpProxyMode proxyMode_ = Engine::HttpProxyMode::None;
    Engine::HttpProxy proxy_;
    std::shared_ptr<Exchange> exchange_;
};

} // namespace Game::Utils::Http::Threaded
