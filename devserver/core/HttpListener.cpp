#include "devserver/core/HttpListener.h"

#include <chrono>
#include <stdexcept>

#include <httplib.h>

#include "devserver/core/Server.h"

namespace Devserver {

struct HttpListener::Impl
{
    Server& server;
    std::function<int64_t()> clock;
    httplib::Server http;
};

int64_t HttpListener::SystemNowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

HttpListener::HttpListener(Server& server, std::function<int64_t()> clock)
    : impl_(new Impl{server, clock ? std::move(clock) : &HttpListener::SystemNowMs, {}})
{
    Impl* impl = impl_.get();
    // One byte over the core's limit, so that the core gives the refusal for bodies just too large.
    impl->http.set_payload_max_length(Server::kMaxBodyBytes + 1);
    impl->http.set_keep_alive_max_count(1000);
    // Headers and body go out as separate writes; without this each answer waits for a delayed ACK.
    impl->http.set_tcp_nodelay(true);
    auto handler = [impl](const httplib::Request& in, httplib::Response& out) {
        Headers headers;
        for (const auto& [name, value] : in.headers)
            headers.emplace(name, value);
        Request request = Request::FromTarget(in.method, in.target, std::move(headers), in.body);
        Response response = impl->server.Handle(request, impl->clock());
        out.status = response.status;
        std::string contentType = response.Header("Content-Type");
        for (const auto& [name, value] : response.headers)
            if (name != "Content-Type")
                out.set_header(name, value);
        out.set_content(response.body, contentType.empty() ? "application/json" : contentType);
    };
    // Every path goes to the core, which does its own routing; httplib reads the body first.
    const std::string any = ".*";
    impl->http.Get(any, handler);
    impl->http.Post(any, handler);
    impl->http.Put(any, handler);
    impl->http.Patch(any, handler);
    impl->http.Delete(any, handler);
    impl->http.Options(any, handler);
    // Errors httplib answers by itself (such as a body far over the limit) still get a JSON body.
    impl->http.set_error_handler([impl](const httplib::Request&, httplib::Response& out) {
        if (out.body.empty())
            out.set_content("{\"error\":\"http_error\",\"message\":\"The request was refused\"}", "application/json");
        if (!out.has_header("Melko-Server-Time"))
            out.set_header("Melko-Server-Time", std::to_string(impl->clock() + impl->server.ClockOffset()));
    });
}

HttpListener::~HttpListener()
{
    Stop();
}

int HttpListener::Bind(int port)
{
    bool ok = false;
    int bound = port;
    if (port == 0) {
        bound = impl_->http.bind_to_any_port("127.0.0.1");
        ok = bound > 0;
    } else {
        ok = impl_->http.bind_to_port("127.0.0.1", port);
    }
    if (!ok)
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port));
    return bound;
}

void HttpListener::Run()
{
    impl_->http.listen_after_bind();
}

bool HttpListener::IsRunning() const
{
    return impl_->http.is_running();
}

void HttpListener::Stop()
{
    if (impl_)
        impl_->http.stop();
}

} // namespace Devserver
