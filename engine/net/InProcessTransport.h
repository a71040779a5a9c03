#pragma once
// Hands each request to a function in this process and completes it with the function's answer.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebTransport.h"

namespace Engine {

class InProcessTransport : public WebTransport
{
public:
    // The answer to one request; none leaves it unanswered (until it is aborted or times out).
    using Handler = std::function<std::optional<WebResponseData>(const WebRequestData&)>;

    explicit InProcessTransport(Handler handler);
    ~InProcessTransport() override;
    InProcessTransport(const InProcessTransport&) = delete;
    InProcessTransport& operator=(const InProcessTransport&) = delete;

    void SetHandler(Handler handler) { handler_ = std::move(handler); }
    void Start(std::shared_ptr<WebRequest> request) override;
    void Cancel(WebRequest& request) override;
    // Answers every request that arrived before this pump, in the order sent.
    void Pump() override;
    int activeCount() const override { return static_cast<int>(pending_.size()); }
    // Every request handed over so far, in order.
    const std::vector<WebRequestData>& sent() const { return sent_; }

private:
    struct Pending
    {
        std::shared_ptr<WebRequest> request;
        double startTime = 0;
        bool asked = false;
    };
    Handler handler_;
    std::vector<Pending> pending_;
    std::vector<WebRequestData> sent_;
    EventToken hook_ = 0;
};

} // namespace Engine
