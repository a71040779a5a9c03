/*
 * Holds two process-wide transport slots, one for an installed transport and one for a curl
 * transport built on first need, plus the limit on answer size. Current prefers the installed
 * slot, so a default that was already built waits behind it and comes back once SetCurrent
 * receives null.
 */
#include "engine/net/WebTransport.h"

#include <atomic>

#include "engine/net/CurlTransport.h"

namespace Engine {

namespace {
std::shared_ptr<WebTransport>& InstalledTransport()
{
    static std::shared_ptr<WebTransport> transport;
    return transport;
}
std::shared_ptr<WebTransport>& Default()
{
    static std::shared_ptr<WebTransport> transport;
    return transport;
}
std::atomic<std::size_t>& MaxBytes()
{
    static std::atomic<std::size_t> bytes{8u << 20};
    return bytes;
}
} // namespace

std::shared_ptr<WebTransport> WebTransport::Current()
{
    if (InstalledTransport())
        return InstalledTransport();
    if (!Default())
        Default() = std::make_shared<CurlTransport>();
    return Default();
}

void WebTransport::SetCurrent(std::shared_ptr<WebTransport> transport)
{
    InstalledTransport() = std::move(transport);
}

std::shared_ptr<WebTransport> WebTransport::Installed()
{
    return InstalledTransport();
}

void WebTransport::ReleaseAll()
{
    // Only the slots let go here: a transport lives on while another shared pointer holds it.
    InstalledTransport().reset();
    Default().reset();
}

std::size_t WebTransport::MaxResponseBytes()
{
    return MaxBytes();
}

void WebTransport::SetMaxResponseBytes(std::size_t bytes)
{
    MaxBytes() = bytes;
}

} // namespace Engine
