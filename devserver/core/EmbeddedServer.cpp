#include "devserver/core/EmbeddedServer.h"

#include <chrono>
#include <stdexcept>

#include "devserver/core/HttpListener.h"

namespace Devserver {

EmbeddedServer::EmbeddedServer(ServerOptions options, int port)
    : server_(std::make_unique<Server>(std::move(options))), listener_(std::make_unique<HttpListener>(*server_))
{
    port_ = listener_->Bind(port);
    thread_ = std::thread([this] {
        listener_->Run();
        finished_ = true;
    });
    // Stop() is only safe once the listener runs, so wait for it here.
    while (!listener_->IsRunning()) {
        if (finished_) {
            thread_.join();
            throw std::runtime_error("the embedded server could not start listening");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

EmbeddedServer::~EmbeddedServer()
{
    Stop();
}

std::string EmbeddedServer::Url() const
{
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

void EmbeddedServer::Stop()
{
    if (listener_)
        listener_->Stop();
    if (thread_.joinable())
        thread_.join();
}

} // namespace Devserver
