#pragma once
// Requests over libcurl's multi interface, pumped on the main thread once per frame (no blocking call).
#include <map>
#include <memory>

#include "engine/core/Event.h"
#include "engine/net/WebTransport.h"

namespace Engine {

class CurlTransport : public WebTransport
{
public:
    CurlTransport();
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    void Start(std::shared_ptr<WebRequest> request) override;
    void Cancel(WebRequest& request) override;
    void Pump() override;
    int activeCount() const override;

private:
    struct Transfer;
    void Finish(Transfer& transfer, int code);
    void* multi_ = nullptr;
    std::map<WebRequest*, std::unique_ptr<Transfer>> transfers_;
    EventToken hook_ = 0;
};

} // namespace Engine
