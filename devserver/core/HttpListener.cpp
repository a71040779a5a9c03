#include "devserver/core/HttpListener.h"

#include <chrono>
#include <stdexcept>
#include <utility>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "devserver/core/Server.h"

namespace Devserver {

namespace {

struct Refusal
{
    const char* code;
    const char* message;
};

// What the HTTP library refuses before the core sees the request.
Refusal LibraryRefusal(int status)
{
    switch (status) {
    case 400:
        return {"bad_request", "The request could not be read"};
    case 411:
        return {"length_required", "A request with a body needs a Content-Length"};
    case 413:
        return {"body_too_large", "The body is larger than 1 MB"};
    case 414:
        return {"uri_too_long", "The request target is too long"};
    case 415:
        return {"unsupported_media_type", "Multipart bodies are not accepted"};
    case 431:
        return {"headers_too_large", "The request headers are too large"};
    default:
        return {"http_error", "The request was refused"};
    }
}

std::string RefusalBody(const Refusal& refusal)
{
    return nlohmann::json{{"error", refusal.code}, {"message", refusal.message}}.dump();
}

} // namespace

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
    // Bodies over the limit, of any content type and chunked or not, never reach the core.
    impl->http.set_payload_max_length(Server::kMaxBodyBytes);
    impl->http.set_keep_alive_max_count(1000);
    // Headers and body go out as separate writes; without this each answer waits for a delayed ACK.
    impl->http.set_tcp_nodelay(true);
    auto handler = [impl](const httplib::Request& in, httplib::Response& out) {
        // The library takes multipart bodies apart and hands on none of their bytes; nothing here sends them.
        if (in.is_multipart_form_data()) {
            out.status = 415;
            return;
        }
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
        // As set_content does, without copying the body.
        out.body = std::move(response.body);
        out.set_header("Content-Type", contentType.empty() ? "application/json" : contentType);
    };
    // Every path goes to the core, which does its own routing; httplib reads the body first.
    const std::string any = ".*";
    impl->http.Get(any, handler);
    impl->http.Post(any, handler);
    impl->http.Put(any, handler);
    impl->http.Patch(any, handler);
    impl->http.Delete(any, handler);
    impl->http.Options(any, handler);
    // Refusals by the library (every answer of the core has a body) get a JSON body and a line in the log.
    impl->http.set_error_handler([impl](const httplib::Request& in, httplib::Response& out) {
        if (out.body.empty()) {
            out.set_content(RefusalBody(LibraryRefusal(out.status)), "application/json");
            impl->server.LogRequest(in.method.empty() ? "-" : in.method, in.path.empty() ? "-" : in.path, out.status);
        }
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
