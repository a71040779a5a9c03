#pragma once
// Carries web requests. The curl transport is the default; tests install an in-process one.
#include <cstddef>
#include <memory>

namespace Engine {

class WebRequest;

class WebTransport
{
public:
    virtual ~WebTransport() = default;
    // Takes a request that was just sent; completes it in a later frame.
    virtual void Start(std::shared_ptr<WebRequest> request) = 0;
    // Drops a running request; the request completes itself as aborted.
    virtual void Cancel(WebRequest& request) = 0;
    // Moves running exchanges on; called once per frame.
    virtual void Pump() = 0;
    // Requests not yet completed.
    virtual int activeCount() const = 0;

    // The transport new requests go to; the curl transport unless another was installed.
    static std::shared_ptr<WebTransport> Current();
    // The installed transport, or none.
    static std::shared_ptr<WebTransport> Installed();
    // Installs a transport; none goes back to the curl transport.
    static void SetCurrent(std::shared_ptr<WebTransport> transport);
    // Drops the installed and the default transport: the program's shutdown, before the engine goes.
    static void ReleaseAll();

    // The largest answer body a transport takes (8 MiB unless set); a longer one fails its request with an error.
    static std::size_t MaxResponseBytes();
    static void SetMaxResponseBytes(std::size_t bytes);
};

} // namespace Engine
