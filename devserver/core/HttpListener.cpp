#include "devserver/core/HttpListener.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <list>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>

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

// What one connection may hold and how long it may keep a worker waiting.
constexpr std::size_t kMaxHeaderCount = 100;
constexpr std::size_t kMaxHeaderBytes = 32 * 1024;
constexpr int kReadTimeoutSeconds = 3;
constexpr int kKeepAliveTimeoutSeconds = 3;
// Open connections served at once; each has a worker of its own, so idle or slow ones never hold up another
// (the game's own client among them).
constexpr std::size_t kMaxWorkers = 2048;
// A worker left without a connection this long ends.
constexpr auto kIdleWorkerLife = std::chrono::seconds(10);

// Calls act on every socket of this process whose local port is the listener's: the listening one, or the
// accepted connections.
template <typename Act> void ForEachSocketOfPort(int port, bool listening, Act act)
{
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const int fd = std::atoi(entry->d_name);
        if (fd <= 2 || fd == ::dirfd(dir))
            continue;
        sockaddr_in local{};
        socklen_t size = sizeof local;
        int accepting = 0;
        socklen_t flagSize = sizeof accepting;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size) != 0 || local.sin_family != AF_INET ||
            ntohs(local.sin_port) != port)
            continue;
        if (::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &accepting, &flagSize) != 0 || (accepting != 0) != listening)
            continue;
        act(fd);
    }
    ::closedir(dir);
}

// Shuts down every accepted connection of the port (the listening socket is already closed), so that workers
// waiting on a read return at once. The file descriptors stay open: their workers close them.
void ShutDownConnections(int port)
{
    ForEachSocketOfPort(port, false, [](int fd) { ::shutdown(fd, SHUT_RDWR); });
}

// The listener's workers: one per open connection (made when none is free, up to kMaxWorkers), kept a while
// for the next connection. Its shutdown closes the open connections before it waits for the workers.
class ConnectionWorkers : public httplib::TaskQueue
{
public:
    explicit ConnectionWorkers(const std::atomic<int>& port) : port_(port) {}
    ~ConnectionWorkers() override { shutdown(); }

    void enqueue(std::function<void()> fn) override
    {
        std::unique_lock lock(mutex_);
        JoinEnded();
        jobs_.push_back(std::move(fn));
        if (idle_ < jobs_.size() && workers_.size() < kMaxWorkers) {
            workers_.emplace_back();
            auto at = std::prev(workers_.end());
            *at = std::thread([this, at] { Work(at); });
        }
        wake_.notify_one();
    }

    void shutdown() override
    {
        {
            std::unique_lock lock(mutex_);
            if (stopping_ && workers_.empty())
                return;
            stopping_ = true;
        }
        ShutDownConnections(port_);
        wake_.notify_all();
        std::unique_lock lock(mutex_);
        while (!workers_.empty() || !ended_.empty()) {
            // Joined without the lock, so that the other workers can end meanwhile.
            Workers ending;
            ending.swap(ended_);
            lock.unlock();
            for (std::thread& t : ending)
                t.join();
            lock.lock();
            if (!workers_.empty() && ended_.empty())
                done_.wait_for(lock, std::chrono::milliseconds(10));
        }
    }

private:
    using Workers = std::list<std::thread>;

    void Work(Workers::iterator self)
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            ++idle_;
            const bool woken = wake_.wait_for(lock, kIdleWorkerLife, [this] { return !jobs_.empty() || stopping_; });
            --idle_;
            if (jobs_.empty() && (stopping_ || !woken))
                break;
            if (jobs_.empty())
                continue;
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            job();
            lock.lock();
        }
        // Joined by the next enqueue or by the shutdown.
        ended_.splice(ended_.end(), workers_, self);
        done_.notify_all();
    }

    void JoinEnded()
    {
        for (std::thread& t : ended_)
            if (t.get_id() != std::this_thread::get_id())
                t.join();
        ended_.clear();
    }

    const std::atomic<int>& port_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<std::function<void()>> jobs_;
    Workers workers_;
    Workers ended_;
    std::size_t idle_ = 0;
    bool stopping_ = false;
};

} // namespace

struct HttpListener::Impl
{
    Server& server;
    std::function<int64_t()> clock;
    httplib::Server http;
    std::atomic<int> port{0};
};

int64_t HttpListener::SystemNowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

HttpListener::HttpListener(Server& server, std::function<int64_t()> clock)
    : impl_(new Impl{server, clock ? std::move(clock) : &HttpListener::SystemNowMs, {}, {}})
{
    Impl* impl = impl_.get();
    // Connection limits: a worker per connection, reads that time out, headers of a bounded count and size.
    impl->http.new_task_queue = [impl] { return new ConnectionWorkers(impl->port); };
    impl->http.set_read_timeout(kReadTimeoutSeconds, 0);
    impl->http.set_keep_alive_timeout(kKeepAliveTimeoutSeconds);
    impl->http.set_pre_routing_handler([](const httplib::Request& in, httplib::Response& out) {
        std::size_t bytes = 0;
        for (const auto& [name, value] : in.headers)
            bytes += name.size() + value.size() + 4;
        if (in.headers.size() <= kMaxHeaderCount && bytes <= kMaxHeaderBytes)
            return httplib::Server::HandlerResponse::Unhandled;
        out.status = 431;
        return httplib::Server::HandlerResponse::Handled;
    });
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
    impl_->port = bound;
    // The library listens with a backlog of 5; many clients connecting at once would wait for their SYNs to be
    // sent again. A second listen() only changes the backlog.
    ForEachSocketOfPort(bound, true, [](int fd) { ::listen(fd, SOMAXCONN); });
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
